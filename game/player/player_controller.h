#pragma once
// The player character. So far only what the game manager and the hearts read: the scene's
// player, whether it drives, and the death and revive calls, which do nothing yet.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class PlayerController : public eng::Component {
 public:
  static inline eng::Handle<PlayerController> instance;

  bool inVehicle = false;

  void ResetPos() {}
  void Death() {}
  void RevivePlayer() {}

  void Awake() override { instance = this; }
};
