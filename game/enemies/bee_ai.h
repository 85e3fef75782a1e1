#pragma once
// A bee: flies near its start, chases the bear along its full three-dimensional facing and, when
// it faces the bear close by, charges for two seconds at its charge speed with slow turning, then
// flies home at twice its speed, turning ever faster, before it can charge again. Scenes give bees
// a gravity of 0 so they stay aloft.
#include "game/enemies/enemy_base.h"

class BeeAI : public EnemyBase {
 public:
  float chargeSpeed = 12;   // units/s
  float chargeRange = 10;   // units; squared from the first frame on
  bool isCharging = false;
  bool returnToStart = false;
  float rotSpeedFactor = 1;  // scales rotationSpeed: 0.2 charging, up to 3 on the way home

  static constexpr float kChargeAngle = 10;    // degrees off the bear's direction that still charge
  static constexpr float kChargeTime = 2;      // seconds
  static constexpr float kLevelOutRate = 100;  // degrees/s while hovering in place

  void Start() override;
  void Update() override;
  void PickTargetPos() override;
  eng::Vec3 GetVelocity() override;
  eng::Quat GetRotation(const eng::Quat& current) override;
  void PickRandomMovePos() override;
  void KillEnemy() override;
  eng::Routine Charge();
};
