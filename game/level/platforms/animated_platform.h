#pragma once
// A platform that follows an animated object: the object that was its parent in the scene.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/level/platforms/platform_mover.h"

class AnimatedPlatform : public eng::Component, public PlatformMover {
 public:
  eng::Handle<eng::PhysicsMover> mover;
  eng::Handle<eng::Object> target;  // the former parent, whose world pose is the goal

  void Start() override;
  void UpdateMovement(eng::Vec3& goalPosition, eng::Quat& goalRotation, float deltaTime) override;
};
