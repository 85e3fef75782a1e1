#pragma once
// A turtle: any hit sends it sliding in its shell away from the bear, bouncing off walls and
// bowling over the enemies it meets, spinning once its death-animation time has passed; five
// seconds later it vanishes (and respawns as any enemy). In its shell the camera range no longer
// hides it.
#include "game/enemies/enemy_base.h"

class TurtleAI : public EnemyBase {
 public:
  float shellSpeed = 10;           // units/s
  bool isInShell = false;
  float rotationStartTime = 0;     // game time the spin starts
  eng::Vec3 shellDir{0.0f, 0.0f, 1.0f};
  int shellBounceLayers = 0;       // scene: what the shell bounces off and bowls over

  static constexpr float kShellTime = 5;     // seconds in the shell before it vanishes
  static constexpr float kSpinRate = 600;    // degrees/s
  static constexpr float kProbeRadius = 0.4f;

  void HitByPlayer(bool jumpOnHead) override;
  eng::Vec3 GetVelocity() override;
  eng::Quat GetRotation(const eng::Quat& current) override;
  void KillEnemy() override;
  void Respawn() override;

  // The direction after bouncing off a surface of this normal: mirrored in the horizontal
  // plane; the old direction when the normal has no horizontal part or the result is zero.
  static eng::Vec3 Bounce(const eng::Vec3& dir, const eng::Vec3& normal);

 private:
  void EnterShell();
};
