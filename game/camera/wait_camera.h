#pragma once
// A zone seen through the cinematic camera placed at `pos` with rotation `eulerRot`.
#include "engine/math/math.h"
#include "game/core/player_trigger.h"

class WaitCamera : public PlayerTrigger {
 public:
  eng::Vec3 pos{0.0f};
  eng::Vec3 eulerRot{0.0f};  // degrees
  float enterDuration = 1.0f;
  float exitDuration = 1.0f;

  void OnPlayerEnter() override;
  void OnPlayerExit() override;
};
