#pragma once
// Base of the zones that react to the bear: a collider tagged "Player" entering or leaving the
// zone's trigger, or one tagged "Vehicle" while the player drives, runs the hooks; anything else
// is ignored. `isPlayerIn` holds between an accepted entry and the matching exit.
#include "engine/core/component.h"

namespace eng {
class Collider;
}

class PlayerTrigger : public eng::Component {
 public:
  bool isPlayerIn = false;

  virtual void OnPlayerEnter() = 0;
  virtual void OnPlayerExit() = 0;

  // The player's capsule, or the car while the player drives it.
  static bool IsPlayerCollider(const eng::Collider& other);

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};
