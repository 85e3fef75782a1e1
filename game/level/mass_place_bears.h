#pragma once
// A crowd of bears scattered over an area of the ground (x and z), one try every `spread` units,
// each dropped onto the ground below and turned a little at random.
#include "engine/core/component.h"
#include "engine/math/math.h"

#include <cstdint>
#include <string>

class MassPlaceBears : public eng::Component {
 public:
  std::string bearPrefab;  // template with a BearCosmetics in its children
  eng::Rect area;          // its x and y are world x and z
  float spread = 3;
  std::int32_t headItem = 0;

  void Start() override;
};
