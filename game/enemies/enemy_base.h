#pragma once
// The motor-driven enemy base. So far only the return to the start that the game manager asks
// of every enemy and the player's hit, which do nothing yet.
#include "engine/core/component.h"

class EnemyBase : public eng::Component {
 public:
  virtual void ResetPos() {}
  // Hit by the player's attack or stomp (true: landed on from above).
  virtual void HitByPlayer(bool fromAbove) { (void)fromAbove; }
};
