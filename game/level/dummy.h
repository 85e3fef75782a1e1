#pragma once
// A training dummy: an attack pushes it and turns it red until a second after the last hit.
#include "engine/core/component.h"

class Dummy : public eng::Component {
 public:
  static constexpr float kHitCooldown = 0.3f;
  // Game time of the next accepted hit; open from the start of the scene.
  double nextHit = -1e30;

  void ResetColor();
  void OnTriggerEnter(eng::Collider& other) override;
};
