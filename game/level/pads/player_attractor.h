#pragma once
// An updraft: while the bear is inside it is lifted at a speed that keeps growing.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class PlayerController;

class PlayerAttractor : public eng::Component {
 public:
  bool playerIn = false;
  float acceleration = 2;  // units/s a second
  float startSpeed = 0;    // units/s on entry
  float speed = 0;

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void FixedUpdate() override;

 private:
  eng::Handle<PlayerController> player_;  // the player that entered
};
