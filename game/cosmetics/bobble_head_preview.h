#pragma once
// The bobble head in a shop tile: a steady wobble of the first child on game time.
#include "engine/core/component.h"
#include "engine/math/math.h"

class BobbleHeadPreview : public eng::Component {
 public:
  eng::Vec3 headAngle{0.0f};

  void Start() override { headAngle = eng::Vec3(0.0f); }
  void Update() override;
};
