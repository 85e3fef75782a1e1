#pragma once
// A swarm of bees (each child one bee) flying round a path, each at its own distance along it and
// with its own small offset, facing where it flies.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <vector>

class BezierPath;

class FlyingBees : public eng::Component {
 public:
  eng::Handle<BezierPath> path;
  float speed = 1;              // units/s along the path
  std::vector<float> offsets;   // each bee's distance along the path
  std::vector<eng::Vec3> randomOffsets;
  float limit = 0;              // the path's length
  std::vector<eng::Vec3> lastPos;

  void Start() override;
  void Update() override;
};
