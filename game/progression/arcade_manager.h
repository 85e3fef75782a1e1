#pragma once
// The arcade hall's manager. So far only its instance, whose object the advert screen pauses, and
// the reset of its games when the player falls out, which does nothing yet.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class ArcadeManager : public eng::Component {
 public:
  static inline eng::Handle<ArcadeManager> instance;

  void ResetArcadeGames() {}
  // Leads the bear to the hall's exit (the pause menu's hub button here); nothing yet.
  void TeleportPlayerToExit() {}

  void Awake() override { instance = this; }
};
