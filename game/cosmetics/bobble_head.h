#pragma once
// A spring-damped wobble of the item's first child, driven by how the item moved in the last
// physics step.
#include "engine/core/component.h"
#include "engine/math/math.h"

class BobbleHead : public eng::Component {
 public:
  float k = 0.025f;  // scene: spring
  float d = 0.025f;  // scene: damping
  eng::Vec3 previousPos{0.0f};
  eng::Vec3 headAngle{0.0f};
  eng::Vec3 vel{0.0f};

  void Start() override;
  void FixedUpdate() override;
};
