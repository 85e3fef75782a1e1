#pragma once
// A rat: chases the bear and, close to it, crouches for half a second and leaps so that the top of
// its arc is over the bear, at least as high as for two units; two seconds after landing it may
// leap again.
#include "game/enemies/enemy_base.h"

class RatAI : public EnemyBase {
 public:
  enum JumpState : int { Ready = 0, Crouching = 1, InTheAir = 2 };

  float jumpRange = 2;       // units; squared from the first frame on
  float maxJumpSpeed = 10;   // units/s, horizontal
  int jumpState = Ready;
  eng::Vec3 jumpDir{0.0f};   // horizontal velocity of the leap
  float canJumpTime = 0;     // game time

  static constexpr float kCrouch = 0.5f;     // seconds
  static constexpr float kRest = 2;          // seconds after landing
  static constexpr float kMinHeight = 2;     // units the leap always clears

  void Start() override;
  void Update() override;
  eng::Vec3 GetVelocity() override;
  eng::Routine Jump();
};
