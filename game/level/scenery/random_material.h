#pragma once
// Gives every descendant with a mesh renderer a material drawn from a list (a street of houses
// in mixed colours); the object itself keeps its own.
#include "engine/core/component.h"
#include "engine/render/material.h"

#include <vector>

class RandomMaterial : public eng::Component {
 public:
  std::vector<eng::MaterialRef> materials;

  void Start() override;
};
