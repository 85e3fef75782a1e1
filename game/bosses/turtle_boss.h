#pragma once
// The turtle of the training grounds: withdrawn into its spinning shell it slides across a walled
// arena as a rigid body, heading for the bear and bouncing off the walls (the default layer; the
// floor must not be on it). After a run of bounces that grows as it loses hit points (1, 3, 5) it
// is stunned and rocks rain round the bear; only then can the bear's attack hurt it. Each hit
// throws the bear back to the middle, makes the shell 5 units per second faster and shortens later
// stuns by 2 s. Its intro drops the bear from high above onto the sleeping turtle.
#include "engine/audio/audio.h"
#include "engine/core/handle.h"
#include "game/bosses/boss.h"

#include <cstdint>
#include <string>

class TurtleBoss : public Boss {
 public:
  static constexpr float kSpinRate = 600;     // degrees per second while the shell moves
  static constexpr float kRecoverTime = 2;    // seconds still after a stun
  static constexpr float kWallMinDistance = 20;  // a wall nearer than this sends it to the centre
  static constexpr float kCastRange = 200;
  static constexpr int kRockCount = 20;
  static constexpr float kRockInterval = 0.1f;  // seconds
  static constexpr const char* kFocusTarget = "Focus Target";
  static constexpr const char* kBossAnim = "Boss Anim";

  float speed = 15;               // units per second
  eng::Vec2 direction{0.0f, 0.0f};  // flat unit direction of travel (x, z)
  std::uint8_t bounces = 0;       // wall bounces since the last stun
  bool bouncedOnBoss = false;
  eng::Handle<eng::Object> fallingRocksHolder;  // the arena's centre
  std::uint8_t fallingRockRadius = 15;
  std::string fallingRock;  // template with a FallingRock
  bool stun = true;
  std::uint8_t stunTime = 10;  // seconds
  eng::Handle<eng::Object> deadBody;
  eng::Handle<eng::Object> deathPlayerPosition;
  eng::AudioClipPtr hitSound;

  // Wall bounces before a stun at the given hit points.
  static int StunCount(int health) { return health >= 3 ? 1 : health == 2 ? 3 : 5; }

  void BounceOnBoss();
  void SelectDirection();
  void EjectPlayer();
  void DeathCinematic();
  eng::Routine StartCinematic();
  eng::Routine StartStun();
  eng::Routine EndStun();
  eng::Routine FallingRocks();

  void FixedUpdate() override;
  void OnCollisionEnter(const eng::Collision& c) override;
  void OnBossCinematicEnter() override;
  void OnBossStart() override;
  void OnBossUpdate() override;
  void OnBossDamaged() override;
  void OnBossDeath() override;
  void OnBossPaused() override;
  void OnBossResumed() override;

 private:
  eng::Vec3 Centre() const;
  void SetKinematic(bool k);
  void SetSecondChildCollider(bool on);
  void FocusOnTarget();
};
