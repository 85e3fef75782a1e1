#pragma once
// A cockroach: a ground runner that always runs at full speed and, when angry, now and then
// darts through the bear to a point five units beyond it. It watches the bear from its start, not
// from where it runs, and has no wider calm-down range. One in a hundred carries a cookie.
#include "game/enemies/enemy_base.h"

class CockroachAI : public EnemyBase {
 public:
  int attackChance = 5;               // one dash in this many chances
  eng::Handle<eng::Object> cookie;    // scene: shown on one cockroach in a hundred
  bool isAttacking = false;
  eng::Vec3 attackDirOffset{0.0f};    // from the bear to the dash's end
  float minimumAttackDistance = 20;   // compared directly with a squared distance

  static constexpr float kDashBeyond = 5;  // units past the bear

  void Start() override;
  void PickTargetPos() override;
  void PickRandomMovePos() override;
  eng::Vec3 GetVelocity() override;
  void BecomeCalm() override;
  bool CanSeePlayer() override;
  void KillEnemy() override;

 private:
  void Attack();
};
