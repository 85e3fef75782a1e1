#pragma once
// An arm of the circle game: touching it throws the bear off to the side of the arm it was on,
// and up.
#include "engine/core/component.h"

class ArcadeCircleObstacle : public eng::Component {
 public:
  static constexpr float kPushForce = 10.0f;  // units/s of the throw
  static constexpr float kPushTime = 0.2f;    // seconds the throw is held

  float verticalPushFactor = 1;  // share of the throw that goes up

  void OnTriggerEnter(eng::Collider& other) override;
};
