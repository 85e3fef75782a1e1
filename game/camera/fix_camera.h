#pragma once
// A zone whose inside is seen from a fixed point: the fixed camera stands at `pos` and looks at
// the player while the player is in.
#include "engine/math/math.h"
#include "game/core/player_trigger.h"

class FixCamera : public PlayerTrigger {
 public:
  eng::Vec3 pos{0.0f};
  float enterDuration = 1.0f;  // blend seconds
  float exitDuration = 1.0f;

  void OnPlayerEnter() override;
  void OnPlayerExit() override;
};
