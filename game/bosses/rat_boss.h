#pragma once
// The giant rat of the house's basement: it keeps turning to face the bear and runs a fixed cycle
// of three attacks, a head slam (1), a sweep (2) and a spin (3). Only the landed head is open to
// the bear's attack, for about a second and a half; a slam that goes unpunished comes round again
// at once with the attack before it. Beaten, it plays its end cutscene, drops the room's barrier
// and leaves key 24.
#include "engine/audio/audio.h"
#include "engine/core/handle.h"
#include "engine/render/components.h"
#include "engine/render/material.h"
#include "game/bosses/boss.h"

#include <cstdint>
#include <vector>

class CutsceneAnimationController;

class RatBoss : public Boss {
 public:
  static constexpr int kKeyID = 24;
  static constexpr float kTurnRate = 40;      // degrees per second between attacks
  static constexpr float kAimRate = 80;       // degrees per second while aiming an attack
  static constexpr float kSlamWindUp = 1.5f;  // seconds before the head lands
  static constexpr float kSpinRate = 225;     // degrees per second
  static constexpr float kSpinTime = 6;       // seconds
  static constexpr float kSweepTime = 6;      // seconds

  float rotSpeed = kTurnRate;  // degrees per second; no turning at 1 or less
  float targetRot = 0;         // yaw, degrees
  bool rotToPlayer = true;
  std::vector<std::uint8_t> attackSequence{2, 3, 1, 3, 2, 2, 1, 2, 3, 3, 2};
  std::uint8_t sequenceIndex = 0;
  float nextAttack = 0;  // game time
  int currentAttack = 0;
  eng::Handle<eng::Object> headDamageBox;
  eng::Handle<eng::Object> headCollision;
  eng::Handle<eng::Object> invisibleWall;
  eng::AudioClipPtr headCollisionSound;
  eng::Handle<eng::MeshRenderer> beams;
  eng::MaterialRef beamOpaque, beamTransparent;
  eng::Handle<CutsceneAnimationController> endCutscene;
  eng::Handle<eng::Object> focusTarget;

  // Bound at the room's entrance: the music fades out and the focus camera takes the room.
  void EnterRoom();
  // The next attack of the sequence.
  void Attack();
  eng::Routine Attack1();
  eng::Routine Attack2();
  eng::Routine Attack3();
  eng::Routine DeathCinematic();

  // Beams drawn see-through while the camera looks diagonally across the room (yaw in degrees).
  static bool BeamsSeeThrough(float cameraYaw);

  void OnBossCinematicEnter() override;
  void OnBossStart() override;
  void OnBossUpdate() override;
  void OnBossDamaged() override;
  void OnBossDeath() override;
  void OnBossPaused() override;
  void OnBossResumed() override;

 private:
  void AttackOver();
  void TurnTo(float yaw) const;
  void AddYaw(float degrees) const;
  float YawToPlayer() const;
  eng::Object* SweepHazard() const;
  void UpdateBeams();
};
