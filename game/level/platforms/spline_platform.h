#pragma once
// A raft that floats once down the river path: it rises from below over the first `sinkSpeed`
// units, bobs and sways along the way, sinks over the last `sinkSpeed` units and then removes
// itself. Past the path's end it holds the end pose until it is removed (reads never go beyond
// the end of the path).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/level/platforms/bezier_path.h"
#include "game/level/platforms/platform_mover.h"

class SplinePlatform : public eng::Component, public PlatformMover {
 public:
  eng::Handle<eng::PhysicsMover> mover;
  eng::Handle<BezierPath> path;  // the path of the object named "Floating Platforms Path"
  float speed = 1;
  float limit = 0;               // the path's length
  float pathOffset = 0;          // distance travelled along the path
  float sinkSpeed = 10;          // a distance: the length of the rise and of the sink
  eng::Vec3 positionOffset{0.0f};
  float rotationOffset = 0;      // degrees about the vertical axis
  eng::Quat _flowRotation{1, 0, 0, 0};

  void Start() override;
  void LateUpdate() override;
  void UpdateMovement(eng::Vec3& goalPosition, eng::Quat& goalRotation, float deltaTime) override;

  // Switches the mover body off, takes it out of the motor system and destroys the platform.
  void DestroyPlatform();
  // 1 at the start and at the end of the path, 0 along its middle.
  float GetSinkingOffset() const;

 private:
  bool started_ = false;
  float Distance() const { return eng::Clamp(pathOffset, 0.0f, limit); }
};
