#pragma once
// A car of the train: circles a looped track at constant speed, facing its motion. The loop
// length is taken from the number of control points (20 units a point, less 8.5). Without a
// track the car stays where it is.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/level/platforms/bezier_path.h"
#include "game/level/platforms/platform_mover.h"

class TrainPlatform : public eng::Component, public PlatformMover {
 public:
  eng::Handle<eng::PhysicsMover> mover;
  eng::Handle<BezierPath> path;  // scene
  float speed = 1;
  float offset = 0;              // distance along the loop, in [0, limit)
  float limit = 0;
  eng::Vec3 lastPos{0.0f};

  void Start() override;
  void UpdateMovement(eng::Vec3& goalPosition, eng::Quat& goalRotation, float deltaTime) override;
};
