#pragma once
// Cycles a material's emission colour through a gradient; every object sharing the material glows
// together.
#include "engine/core/component.h"
#include "engine/math/curve.h"
#include "engine/render/material.h"

class EmissionColors : public eng::Component {
 public:
  eng::MaterialRef target;
  eng::Gradient colors;
  float speed = 1;   // gradient cycles per second
  float offset = 0;  // where on the gradient now, 0..1

  void Update() override;
};
