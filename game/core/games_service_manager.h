#pragma once
// The games service (sign-in, achievements, leaderboards, cloud copies). So far the player is
// always signed out, so every operation is idle.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class GamesServiceManager : public eng::Component {
 public:
  static inline eng::Handle<GamesServiceManager> instance;
  static inline bool isLogged = false;

  // The automatic cloud copy of the whole save, asked for by every save commit; nothing while
  // signed out.
  virtual void AutoSaveToCloud();
};
