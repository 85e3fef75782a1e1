#pragma once
// The scene's cinematic player. So far only what input and menus read: with none playing, the
// game runs as usual.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class CinematicManager : public eng::Component {
 public:
  static inline eng::Handle<CinematicManager> instance;
  // A cinematic is playing.
  bool isRunning = false;
};
