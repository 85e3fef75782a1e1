#pragma once
// Starts the object's default clip part-way and at its own speed, so copies of one animated
// prop do not move in step.
#include "engine/core/component.h"

class AnimationOffset : public eng::Component {
 public:
  float startTime = 0;  // seconds
  float speed = 1;

  void Start() override;
};
