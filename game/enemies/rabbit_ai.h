#pragma once
// A rabbit: hops continuously while it has somewhere to go, its heading fixed for each hop; it has
// no edge probe and does not follow walls.
#include "game/enemies/enemy_base.h"

class RabbitAI : public EnemyBase {
 public:
  float jumpForce = 9;  // units/s up at each hop

  eng::Vec3 GetVelocity() override;
  eng::Quat GetRotation(const eng::Quat& current) override;
};
