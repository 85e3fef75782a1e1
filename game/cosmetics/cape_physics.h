#pragma once
// A cape that trails behind its wearer: the first child swings against the item's local
// velocity and flutters more with speed.
#include "engine/core/component.h"
#include "engine/math/math.h"

class CapePhysics : public eng::Component {
 public:
  eng::Vec3 previousPos{0.0f};
  eng::Vec3 vel{0.0f};
  eng::Vec3 capeAngle{20, 0, 0};  // degrees

  void Start() override;
  void FixedUpdate() override;
};
