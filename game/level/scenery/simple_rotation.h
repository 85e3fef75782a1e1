#pragma once
// Spins an object at a steady rate about each axis, set from game time while it is drawn (an
// absolute angle, so frames skipped off screen lose nothing).
#include "engine/core/component.h"
#include "engine/math/math.h"

class SimpleRotation : public eng::Component {
 public:
  eng::Vec3 speed{0.0f};  // degrees per second about x, y and z

  void OnWillRenderObject() override;
};
