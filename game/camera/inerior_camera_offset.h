#pragma once
// Nested in a fixed-camera zone: shifts the fixed camera by `offset` while the player is in and
// shifts it back on leaving.
#include "engine/math/math.h"
#include "game/core/player_trigger.h"

class IneriorCameraOffset : public PlayerTrigger {
 public:
  eng::Vec3 offset{0.0f};

  void OnPlayerEnter() override;
  void OnPlayerExit() override;
};
