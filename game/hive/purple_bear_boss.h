#pragma once
// The last boss, fought by the companion upside down under the roof of the final arena (gravity
// there pulls toward world +y; falling off the roof means rising above height 100). It has no hit
// points: it leaps between the arena's corners throwing projectiles until a batted-back purple
// ball strikes it; then walks after the companion and dodges its attacks, and a dodge off the roof
// starts the flying stage: it circles below the roof with three bee minions, throwing, until a
// purple ball batted back and forth twice strikes it; walking again, the next fall ends the fight.
// Its motor is registered only while it walks; jumps and flight move its transform directly.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/motor/motor.h"
#include "game/core/singleton_behavior.h"

#include <cstdint>
#include <string>

namespace eng {
class Animator;
}

class FinalBossBeeSpawner;
class CutsceneAnimationController;
class ArtifactAnimation;
class PurpleBearProjectile;

class PurpleBearBoss : public SingletonBehavior<PurpleBearBoss>, public eng::MotorController {
 public:
  enum class FightState : std::int32_t { Inactive = 0, Walk = 1, Jump = 2, Fly = 3 };

  static constexpr float kFallHeight = 100;         // world height above which it has left the roof
  static constexpr float kInnerRadius = 11;         // units from the centre it walks away from
  static constexpr float kOuterRadius = 16;         // units within which it walks round the centre
  static constexpr float kNearCompanion = 10;       // units: closer, it walks straight at the companion
  static constexpr float kDodgeTime = 1;            // seconds
  static constexpr float kDodgeLevel = 1;           // units of height within which an attack is met
  static constexpr float kLookTurnSpeed = 300;      // degrees/s while its motor is off
  static constexpr float kWalkTurnSpeed = 100;      // degrees/s while it walks
  static constexpr float kJumpArc = 8;              // units a leap bulges toward world -y
  static constexpr float kThrowAhead = 5;           // units ahead of it where a projectile starts
  static constexpr float kFlyStartHeight = 30;      // units above the centre the flight starts
  static constexpr float kFlyHeight = 7;            // units below the centre it circles
  static constexpr float kFlyRadius = 25;           // units
  static constexpr float kFlyRadiusGrowth = 8;      // units/s
  static constexpr float kFlySpeed = 10;            // units/s, the velocity balls aim with
  static constexpr float kFirstFlyThrow = 6;        // seconds of fly clock
  static constexpr float kBeeDescent = 35;          // units
  static constexpr const char* kTip = "vureze_hive_3";
  static constexpr const char* kPhase3Track1 = "Boss Phase 3 - 1";
  static constexpr const char* kPhase3Track2 = "Boss Phase 3 - 2";

  FightState _currentState = FightState::Inactive;
  int _currentPhase = 1;
  eng::Handle<eng::CharacterMotor> motor;
  float walkSpeed = 8;   // units/s
  float dodgeSpeed = 14; // units/s
  eng::Curve dodgeSpeedCurve;  // speed factor over the dodge's elapsed fraction
  eng::Handle<eng::Animator> _animator;
  bool _isMotorEnabled = false;
  eng::Handle<eng::Object> _player;      // the companion
  eng::Handle<eng::Object> _lookTarget;  // what it turns toward while its motor is off
  float _gravity = 25;                   // units/s² toward world +y
  float _yVelocity = 0;
  float _dodgeTime = 0;  // game time at which the current dodge ends
  eng::Vec3 _dodgeDir{0.0f};
  eng::Vec3 _currentVelocity{0.0f};
  std::string debrisProjectile;  // templates
  std::string purpleProjectile;
  bool _hasThrownPurpleBall = false;
  int _projectileBounceCount = 0;
  eng::Handle<eng::Object> corners;  // the arena's centre; its children are the corners
  eng::Handle<FinalBossBeeSpawner> beeSpawner;
  eng::Handle<CutsceneAnimationController> endingCutscene;
  eng::Handle<eng::Object> body;
  eng::Handle<ArtifactAnimation> artifact;
  int _hitCount = 0;
  int jumpCount = 0;  // landings of the jumping stage so far

  // Animator parameters and states.
  static constexpr const char* JumpingAnimProperty = "jumping";
  static constexpr const char* WalkingAnimProperty = "walking";
  static constexpr const char* DamageAnimProperty = "damage";
  static constexpr const char* FlyingAnimProperty = "flying";
  static constexpr const char* ThrowAnimProperty = "throw";
  static constexpr const char* GroundedAnimProperty = "grounded";

  void Activate();
  void HitByProjectile(PurpleBearProjectile* projectile);
  void HitByPlayerAttack();
  void Damage();
  void SetWalking();
  void EndBossFight();
  void EnableCharacterController(bool enable);
  eng::Vec3 GetPredictedPosition(float time) const;
  void OnPurpleBallDestroyed() { _hasThrownPurpleBall = false; }
  bool IsDodging() const;
  float GetSqrDistanceFromPathToArenaCenter() const;
  eng::Object* SpawnProjectileFromGround(const std::string& templateName);
  // The rotation that faces a direction upright in yaw and rolled upside down.
  static eng::Quat GetTargetRotation(const eng::Vec3& direction);
  // The velocity of a walking step (before gravity), from the rules about the centre.
  eng::Vec3 WalkDirection() const;

  void Start() override;
  void Update() override;
  void OnEnable() override { SetModelTint(false); }
  void OnDisable() override { SetModelTint(false); }
  void OnTriggerEnter(eng::Collider& other) override;

  // Motor callbacks.
  void UpdateRotation(eng::Quat& currentRotation, float deltaTime) override;
  void UpdateVelocity(eng::Vec3& currentVelocity, float deltaTime) override;
  void PostGroundingUpdate(float deltaTime) override;

  eng::Routine JumpingRoutine();
  eng::Routine FlyingRoutine();
  eng::Routine DamageRoutine();

 private:
  eng::Vec3 Centre() const;
  eng::Object* Companion() const;
  void PlayState(const char* state);
  void SetModelTint(bool hurt);
  void Init();
  eng::Color modelColor_{1, 1, 1, 1};
  bool modelColorRead_ = false;
  bool isInit_ = false;
};
