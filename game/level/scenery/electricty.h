#pragma once
// An electric arc: its line renderer gets a fixed zigzag of ten points, 18 units long.
#include "engine/core/component.h"

class Electricty : public eng::Component {
 public:
  static constexpr int kPoints = 10;
  static constexpr float kStep = 2;  // units between points along z

  void Start() override;
};
