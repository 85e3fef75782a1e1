#pragma once
// The stone guardian of the desert temple: a slow giant that walks at the bear, swipes when it is
// near and, on a timetable, slams its hammer so that a shock ring spreads over the ground (it hurts
// only at its rim, which the bear can jump). The bear's own attack cannot hurt it: only an object
// tagged "GuardianBlock" reaching it does. Each hit stuns it for 3 s, after which it calls three
// minions. Beaten, it shows the bridge on and leaves key 16.
#include "engine/audio/audio.h"
#include "engine/core/handle.h"
#include "game/bosses/boss.h"

#include <array>
#include <cstdint>
#include <string>

class GuardianBoss : public Boss {
 public:
  static constexpr int kKeyID = 16;
  static constexpr const char* kBlockTag = "GuardianBlock";
  static constexpr const char* kFocusPoint = "Focus Point";
  static constexpr const char* kTomb = "Tomb";
  static constexpr const char* kSpawnParticles = "Boss Spawn Particles";
  static constexpr float kSwipeRange = 200;    // squared distance
  static constexpr float kPushRange = 40;      // squared distance: closer is thrown back
  static constexpr float kRingStart = 2;       // radius
  static constexpr float kRingGrowth = 20;     // radius per second
  static constexpr float kRingLife = 5;        // seconds
  static constexpr float kRingBand = 2;        // width of the rim that hurts
  static constexpr float kRingHeight = 2;      // above the ring's centre the bear is safe

  float speed = 3.5f;    // units per second (4 at 2 hit points, 4.5 at 1)
  float rotSpeed = 80;   // degrees per second
  eng::Vec3 dir{0.0f};
  std::string groundAttackPrefab;  // the shock ring, with its sphere collider
  float nextGroundAttack = 0;      // game time of the next slam
  eng::Handle<eng::Object> groundAttack;
  eng::AudioClipPtr hammerSound;
  float nextNearAttack = 0;
  int currentAttack = 0;  // 0 none, 1 slam, 2 swipe
  eng::AudioClipPtr footstepSound;
  std::string minionPrefab;  // an enemy with an EnemyBase
  eng::Handle<eng::Object> bridge;
  eng::Vec3 startPos{0.0f};
  std::array<std::uint8_t, 12> attackSequence{5, 3, 5, 4, 2, 5, 3, 4, 6, 1, 4, 5};  // seconds before each slam
  std::uint8_t sequenceIndex = 0;

  // Whether the bear at `player` is struck by a ring of radius r centred at `ring`.
  static bool RingHits(const eng::Vec3& ring, float r, const eng::Vec3& player);

  void WakeUpAnim();
  void DeathCinematic();
  eng::Routine Swipe();
  eng::Routine Slam();
  eng::Routine ShockRing();
  eng::Routine Footsteps();
  eng::Routine HitReaction();

  void Awake() override;
  void OnBossCinematicEnter() override;
  void OnBossStart() override;
  void OnBossUpdate() override;
  void OnBossDamaged() override;
  void TriggerEntered(eng::Collider& other) override;
  void RunHitAnim() override;
  void OnBossDeath() override;
  void OnBossPaused() override;
  void OnBossResumed() override;

 private:
  void SetCapsule(bool on);
  void SetChildrenShown(bool shown);
  void SetAttackParam(int v);
  void SpawnMinions();
  void DestroyRing();
  void FocusOnPoint();
  float NextSlamWait() const { return attackSequence[sequenceIndex % attackSequence.size()]; }
  eng::RoutineHandle footsteps_;
};
