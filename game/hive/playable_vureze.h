#pragma once
// The companion, Vureze, played in the last part of the hive: a small character on its own capsule
// motor with a melee attack, a ground dash and six hearts. It walks on the inside of a hollow
// sphere (its up points at the sphere's centre, so it falls outward onto the shell), then on
// pillars, and at the end upside down under the roof of the final arena. While it is played the
// bear is parked 100 units above it with its physics off; when the companion dies the bear is put
// where it was and the game's normal death follows.
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "engine/motor/motor.h"
#include "game/core/singleton_behavior.h"

namespace eng {
class Animator;
class Transform;
}  // namespace eng

class VurezeCamera;
class VurezePathController;

class PlayableVureze : public SingletonBehavior<PlayableVureze>, public eng::MotorController {
 public:
  static constexpr int kHearts = 6;
  static constexpr float kGravity = 25;              // units/s² along the frame's down
  static constexpr float kTurnSpeed = 500;           // degrees/s of the facing
  static constexpr float kKnockbackThreshold = 80;   // squared length above which a push steers
  static constexpr float kKnockbackDecay = 0.92f;    // per physics step
  static constexpr float kDashForce = 60;
  static constexpr float kAttackTime = 0.75f;        // seconds the hit volume is out
  static constexpr float kAttackCooldown = 0.25f;    // seconds after it before the next action
  static constexpr float kDashTime = 0.5f;           // seconds
  static constexpr float kHitKnockForce = 20;        // a swipe's push
  static constexpr float kShadowRange = 5;           // units
  static constexpr float kShadowLift = 0.15f;        // units above the ground
  static constexpr const char* kHeadPath = "vureze/vureze_head";
  static constexpr const char* kAttackState = "Attack";
  static constexpr const char* kDashState = "Dash";

  bool _activated = false;  // the companion is being played
  bool _isInit = false;
  eng::Handle<eng::CharacterMotor> motor;
  float speed = 10;  // units/s
  bool _isAttacking = false;
  bool _canAttack = true;
  eng::Vec3 knockbackDir{0.0f};  // gravity frame
  bool _isDashing = false;
  bool _isInvulnerable = false;
  float _yVelocity = 0;          // along the frame's up; negative falls
  eng::Vec3 _dir{0.0f};          // move vector of the last physics step, in the gravity frame
  eng::Vec3 _lastGroundedPosition{0.0f};
  eng::Vec3 _currentVelocity{0.0f};  // world velocity handed to the motor in the last step
  eng::Handle<eng::Object> attackTrigger;
  eng::Handle<eng::Object> body;
  eng::Handle<eng::Object> shadow;
  eng::Vec3 gravitySourcePosition{0.0f};  // the hollow sphere's centre
  eng::Handle<eng::Object> gravityTransform;
  eng::Quat _localRotation{1, 0, 0, 0};
  bool _useRoofGravity = false;
  eng::Handle<VurezePathController> pathController;
  eng::Handle<eng::Object> honeySeaTeleporter;
  eng::Handle<eng::Object> honeySeaDamageTrigger;
  eng::Handle<eng::Animator> _animator;
  eng::Handle<VurezeCamera> cameraScript;
  eng::AudioClipPtr attackSound;
  eng::AudioClipPtr dashSound;

  // Animator parameters.
  static constexpr const char* AttackAnimProperty = "attack";
  static constexpr const char* DashAnimProperty = "dash";
  static constexpr const char* SpeedAnimProperty = "speed";
  static constexpr const char* GroundedAnimProperty = "grounded";

  // The instance exists and is being played.
  static bool IsActive() {
    PlayableVureze* v = Instance();
    return v && v->_activated;
  }

  void Activate();
  eng::Transform* GetHeadTransform() const;
  eng::Vec3 GetPredictedPosition(float time) const;
  void Damage();
  // In the gravity frame; the vertical part is dropped.
  void KnockBack(const eng::Vec3& direction, float force);
  void KnockBackWorldSpace(const eng::Vec3& direction, float force);
  void FellInHole();
  void DestroyVureze();
  void SetRoofGravity();
  void SetGravityRotation(const eng::Quat& q);
  void SetPositionAndRotation(const eng::Vec3& position, const eng::Quat& rotation);
  void Stop();
  void EnableAttackTrigger(bool enable);
  eng::Vec3 GetLocalDir() const { return _dir; }
  eng::Vec3 GetBodyPos() const;
  eng::Quat GravityRotation() const;
  bool IsGrounded() const;

  void AwakeAfterSingleton() override;
  void Start() override { Init(); }
  void OnEnable() override { SetModelTint(false); }
  void OnDisable() override { SetModelTint(false); }
  void LateUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;

  // Motor callbacks.
  void UpdateRotation(eng::Quat& currentRotation, float deltaTime) override;
  void UpdateVelocity(eng::Vec3& currentVelocity, float deltaTime) override;
  void AfterCharacterUpdate(float deltaTime) override;

  eng::Routine AttackRoutine();
  eng::Routine DashRoutine();
  eng::Routine DamageRoutine();

 private:
  void Init();
  eng::Transform* Model() const;
  // Red while hurt, else the model's own colour.
  void SetModelTint(bool hurt);
  void PlaceShadow();

  eng::Color modelColor_{1, 1, 1, 1};
  bool modelColorRead_ = false;
};
