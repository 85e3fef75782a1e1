#pragma once
// Movers that are not platform bodies: an object running round a path, the coupling that keeps
// pointing at the next car, and a recorder of an object's displacement per physics step.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/level/platforms/bezier_path.h"

// Runs along its path at constant speed, looping, facing its motion. Without a path it stays.
class BezierController : public eng::Component {
 public:
  eng::Handle<BezierPath> path;  // scene
  float speed = 1;
  float offset = 0;
  float limit = 0;
  eng::Vec3 lastPos{0.0f};

  void Start() override;
  void FixedUpdate() override;
};

// Turns its object to look at `target` whenever it is about to be drawn.
class TrainConnector : public eng::Component {
 public:
  eng::Handle<eng::Object> target;  // scene

  void OnWillRenderObject() override;
};

// Stores the object's displacement since the previous physics step.
class MovingPlateform : public eng::Component {
 public:
  eng::Vec3 relativePosition{0.0f};
  eng::Vec3 lastPosition{0.0f};

  void Start() override;
  void FixedUpdate() override;
};
