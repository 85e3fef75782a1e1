#pragma once
// Scatters its children's bodies once at the start with a random force each.
#include "engine/core/component.h"

class RandomForce : public eng::Component {
 public:
  float force = 100;
  void Start() override;
};
