#pragma once
// Jitters an object about the place it was created at while enabled (a rattling machine); disabled
// it stays where it was last put.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

class ShakeObject : public eng::Component {
 public:
  static constexpr float kPeriod = 0.06f;  // s between jumps

  eng::Vec3 startPosition{0.0f};
  float shakeRadius = 0.1f;  // units

  void Awake() override;
  void OnEnable() override;
  eng::Routine Shake();

 private:
  eng::RoutineHandle shake_;
};
