#pragma once
// The player character. So far only what the game manager, the hearts and the cameras read: the
// scene's player, whether it drives, its last velocity, the water it is in, and the death and
// revive calls, which do nothing yet.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

class PlayerController : public eng::Component {
 public:
  static inline eng::Handle<PlayerController> instance;

  bool inVehicle = false;
  // The velocity handed to the motor in the last step.
  eng::Vec3 dir{0.0f};
  // Bounds of the water volume the player is in; a zero box when none.
  static inline eng::Bounds waterBounds;

  void ResetPos() {}
  void Death() {}
  void RevivePlayer() {}

  void Awake() override { instance = this; }
};
