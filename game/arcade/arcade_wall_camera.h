#pragma once
// A camera zone for the hall's wall sections: while the bear is in, the cinematic camera stands
// at a fixed offset from it and looks at its head, so a climb up a wall is seen from the side.
#include "engine/math/math.h"
#include "game/core/player_trigger.h"

class ArcadeWallCamera : public PlayerTrigger {
 public:
  eng::Vec3 cameraOffset{0.0f};  // world units from the bear
  float enterDuration = 1.0f;    // blend seconds
  float exitDuration = 1.0f;

  void OnPlayerEnter() override;
  void OnPlayerExit() override;
  void LateUpdate() override;
};
