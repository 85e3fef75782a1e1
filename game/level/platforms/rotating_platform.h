#pragma once
// A platform that stays in place and turns about the vertical axis.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/level/platforms/platform_mover.h"

class RotatingPlatform : public eng::Component, public PlatformMover {
 public:
  eng::Handle<eng::PhysicsMover> mover;
  float speed = 0;               // degrees a second
  eng::Vec3 eulerRot{0.0f};      // Euler degrees; the authored value is the starting orientation

  void Start() override;
  void UpdateMovement(eng::Vec3& goalPosition, eng::Quat& goalRotation, float deltaTime) override;
};
