#pragma once
// Brings the car last driven back in front of the spawner when the bear walks in, so a car lost
// in a pit or left far away is at hand again.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class VehicleSpawner : public eng::Component {
 public:
  static constexpr float kAhead = 3;  // units along the spawner's forward
  static constexpr float kAbove = 1;  // units along its up
  // The car last entered (set by the car); none until one was driven.
  eng::Handle<eng::Object> vehicle;

  void OnTriggerEnter(eng::Collider& other) override;
};
