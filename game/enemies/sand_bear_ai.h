#pragma once
// A sand bear: lies buried (no physics, model and hit boxes hidden) while calm and never wanders;
// it bursts out, turned to the bear, when it sees the bear, and buries itself where it stands
// when it calms down. While buried its motor is off, so it runs its own anger test each step.
#include "game/enemies/enemy_base.h"

class SandBearAI : public EnemyBase {
 public:
  static constexpr float kBuryProbe = 20;  // units searched below it for the sand to bury into

  void FixedUpdate() override;
  void PickTargetPos() override;
  void BecomeAngry() override;
  void BecomeCalm() override;
  eng::Routine LoadAnim(bool fadeIn) override;

 private:
  // Buried: hidden model, hit boxes and shadow, physics off; out: all back.
  void SetBuried(bool buried);
};
