#pragma once
// A fennec: a desert fox that hops aside when the bear comes close (three times in four, at most
// once every two seconds). Only a landing on its head kills it during a hop.
#include "game/enemies/enemy_base.h"

class FennecAI : public EnemyBase {
 public:
  float dodgeRange = 2;     // units; squared from the first frame on
  float dodgeSpeed = 10;    // units/s at the hop's start, fading to 0 over its second
  float dodgeEndTime = 0;   // game time
  float canDodgeTime = 0;   // game time of the next attempt
  eng::Vec3 dodgeDir{0.0f};

  static constexpr float kDodgeTime = 1;      // seconds
  static constexpr float kDodgeCooldown = 2;  // seconds between attempts
  static constexpr float kDodgeSpread = 40;   // degrees either side of straight away

  void Start() override;
  void Update() override;
  eng::Vec3 GetVelocity() override;
  void HitByPlayer(bool jumpOnHead) override;

 private:
  void Dodge();
};
