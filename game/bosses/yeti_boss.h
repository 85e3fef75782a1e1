#pragma once
// The yeti of the snow valley: it stands behind a shield and runs a fixed cycle of three attacks
// (a thrown snowball, one ground wave, two crossing waves). After a run of attacks it stops, the
// shield sinks and it is stunned for 7 s: only then can the bear reach it. Each hit knocks the
// bear back and lengthens the next run. Beaten, it plays the purple bear's cutscene, whose end
// calls DisableBoss: key 8 appears and the yeti stays behind as scenery.
//
// The arena is fixed in world space: the shield at x 50, z -75, a single wave from (50, -3, -80)
// toward +z, the crossing waves from (65, -3, -65) and (35, -3, -65); the snowball rests out of
// sight at (0, -10, 0).
#include "engine/audio/audio.h"
#include "engine/core/handle.h"
#include "engine/render/particles.h"
#include "game/bosses/boss.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CutsceneAnimationController;

class YetiBoss : public Boss {
 public:
  static constexpr int kKeyID = 8;
  static constexpr float kStunTime = 7;         // seconds
  static constexpr float kWaveSpeed = 16;       // units per second
  static constexpr float kSnowballSpeed = 40;   // units per second
  static constexpr float kShieldX = 50, kShieldZ = -75;
  static constexpr float kShieldUp = -3, kShieldDown = -7;  // heights
  static inline const eng::Vec3 kWaveStart{50, -3, -80};
  static inline const eng::Vec3 kWaveStartA{65, -3, -65};
  static inline const eng::Vec3 kWaveStartB{35, -3, -65};
  static inline const eng::Vec3 kSnowballRest{0, -10, 0};
  static constexpr const char* kProtection = "Yeti Protection";
  static constexpr const char* kEntranceCollider = "Boss Entrance Collider";
  static constexpr const char* kHandAnchor = "hand_r/Snowball Anchor";

  eng::Vec3 camPos{0.0f};  // where the fixed camera stands during the fight
  std::uint8_t currentAttack = 0;  // 0 stunned or between fights, 1 snowball, 2 one wave, 3 two
  std::vector<std::uint8_t> attackSequence{2, 1, 3, 2, 1, 2, 3, 1, 3, 2, 1, 3};
  std::uint8_t sequenceIndex = 0;
  std::uint8_t nextStun = 5;  // attacks left before the next stun
  std::string groundAttackPrefab;
  eng::Handle<eng::Object> snowBallObject;
  eng::Handle<eng::ParticleSystem> stunParticles;
  eng::AudioClipPtr groundSound;
  eng::Handle<eng::Object> focusPoint;
  eng::Handle<eng::Object> yetiProtection, yetiProtectionCollider;
  eng::RoutineHandle lastAttackRoutine;
  std::array<eng::Handle<eng::Object>, 2> groundAttacks;
  eng::Handle<CutsceneAnimationController> purpleBearCutscene;
  eng::Handle<eng::Object> keySpawnAnchor;

  void ShakeScreen();  // called by name from the intro
  // Bound to the end of the purple bear's cutscene.
  void DisableBoss();
  void EnableBodyPartsColliders();

  eng::Routine NextAttack();
  eng::Routine Attack1();
  eng::Routine Attack2();
  eng::Routine Attack3();

  void OnBossCinematicEnter() override;
  void OnBossStart() override;
  void OnBossUpdate() override;
  void OnBossDamaged() override;
  void OnBossDeath() override;
  void OnBossPaused() override;
  void OnBossResumed() override;

 private:
  void RestartLoop();
  void ParkSnowball();
  void DestroyWaves();
  eng::Object* SpawnWave(int slot, const eng::Vec3& at, const eng::Vec3& euler);
  void SetSecondChildCollider(bool on);
  eng::Collider* EntranceCollider() const;
};
