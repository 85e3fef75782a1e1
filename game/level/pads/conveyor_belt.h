#pragma once
// A conveyor belt: carries the bear standing in its trigger along the belt's forward direction.
#include "engine/core/component.h"

class ConveyorBelt : public eng::Component {
 public:
  float speed = 1;  // units a second along the forward direction

  void OnTriggerStay(eng::Collider& other) override;
};
