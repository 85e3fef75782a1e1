#pragma once
// Goes to and fro along the world z axis between z = 0 and z = `maxZ`. Unlike the other platforms
// it stays under its parent and drives the mover body assigned in the scene.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/level/platforms/platform_mover.h"

class SimpleMove : public eng::Component, public PlatformMover {
 public:
  eng::Handle<eng::PhysicsMover> mover;  // scene
  bool forward = true;
  float maxZ = 10;
  float speed = 2;

  void Start() override;
  void UpdateMovement(eng::Vec3& goalPosition, eng::Quat& goalRotation, float deltaTime) override;
};
