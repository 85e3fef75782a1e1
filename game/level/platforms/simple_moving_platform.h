#pragma once
// A shuttle between two points with eased ends and a rest of 0.1 x `duration` on either side of
// each turn. It starts at `startPos`, moving.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/level/platforms/platform_mover.h"

class SimpleMovingPlatform : public eng::Component, public PlatformMover {
 public:
  eng::Handle<eng::PhysicsMover> mover;
  eng::Vec3 startPos{0.0f}, endPos{0.0f};  // world points
  float duration = 2;                       // seconds a crossing
  float offset = 0;                         // runs from -0.1 to 1.1; clamped to 0..1 for the pose
  bool reverse = false;                     // heading back to startPos

  void Start() override;
  void UpdateMovement(eng::Vec3& goalPosition, eng::Quat& goalRotation, float deltaTime) override;
};
