#pragma once
// The playable bear: a capsule moved by the character motor. All movement happens in the motor's
// controller callbacks during its physics step; the transform is only ever moved through the
// motor's set-position and move operations.
//
// The class is split by concern across files:
//   player_controller.cpp   creation, motor callbacks, ground and air movement, jumps, pads
//   player_actions.cpp      attacks, dive, stomp, knock-back, ledge grab, climbing, carrying
//   player_water.cpp        swimming and diving under water
//   player_operations.cpp   damage, death, revive, contacts, riding, placing and other operations
//   player_presentation.cpp the per-frame and after-frame presentation
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "engine/motor/motor.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "game/player/player_tuning.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Animator;
class UIImage;
}  // namespace eng

class KeysManager;
class GrabbableObject;
class Climbable;
class PlayerAnimController;
class PlayerSoundController;
class PlayerLookPoint;
class BearCosmetics;

class PlayerController : public eng::Component, public eng::MotorController {
 public:
  enum class PlayerState : std::int32_t { Normal = 0, Swimming = 1, Underwater = 2, Climbing = 3 };

  // Seconds after leaving the ground during which a jump still counts as a ground jump.
  static constexpr float coyoteThreshold = 0.2f;
  // attackHoldedTime below this marks a stomp that landed less than 0.15 s of flight ago.
  static constexpr float stompBoostThreshold = -9.85f;

  // ---- data (declaration order of the design) ----
  static inline eng::Handle<eng::Object> t;  // the player's object (its transform is the player's)
  static inline eng::Handle<PlayerController> instance;
  eng::Handle<eng::CharacterMotor> motor;       // scene
  eng::Handle<eng::Object> attackTrigger;        // scene: the attack hit-box
  int knockCheckLayers = 0;                      // scene
  eng::Handle<KeysManager> keysManager;          // scene
  eng::MaterialRef playerMaterial;               // scene
  // Effect templates, copied where they play; empty names play nothing.
  std::string waterSplashFX, waterWaveFX, jumpParticles, stompParticles;
  eng::Handle<eng::Object> runParticles;         // scene: dust emitter while running
  std::string starParticles;
  std::uint8_t speed = 0, jumpForce = 0, gravity = 0;
  eng::Handle<eng::CapsuleCollider> capsule;
  eng::Vec3 nextPos{0.0f};
  eng::Vec3 dir{0.0f};        // velocity handed to the motor in the last step
  eng::Vec3 targetDir{0.0f};  // velocity wanted from input; its heading is the facing target
  float yVelocity = 0;
  eng::Vec3 lastDir{0.0f};
  eng::Vec3 lastPos{0.0f}, lastLastPos{0.0f};
  eng::Vec3 slopeDir{0.0f};
  eng::Vec3 groundNormal{0.0f};
  eng::Vec3 lastLookDir{0.0f};
  eng::Handle<eng::Object> grabLedgeAnchor;
  eng::Handle<GrabbableObject> grabbedObject;
  eng::Handle<Climbable> climbSurface;
  eng::Handle<eng::Rigidbody> movingPlatform;
  eng::Handle<eng::Object> groundObj;
  eng::Vec3 parentDir{0.0f};  // velocity of the ground carrying the player
  eng::Vec3 startPos{0.0f};
  float startRot = 0;
  // Handles, so that a collider destroyed while listed drops out instead of dangling.
  std::vector<eng::Handle<eng::Collider>> ignoredColliders;
  PlayerState playerState = PlayerState::Normal;
  bool isActive = true;
  static inline bool isMoving = false;
  bool isDiving = false, canJumpClimb = false, doubleJumped = false, isOnIce = false, grabLedge = false;
  // No honey touched yet: zero would slow the first 0.1 s of game time.
  float honeyTime = -1;
  bool isKnocked = false, longJumping = false, isStomping = false, isHoldingAttackButton = false;
  float attackHoldedTime = 0;
  float lastLedgeGrabTime = 0, canDashTime = 0, lastGroundedTime = 0, lastAirTime = 0;
  bool isFrozen = false, hasTinyBearCosmetic = false, isAttacking = false, canAttack = true, jumpedOnEnemy = false;
  eng::Vec2 dashDirection{0.0f};  // (x, z)
  bool isInvulnerable = false;
  eng::RoutineHandle damageRoutine;
  bool requestingStompBounce = false;
  float waterLevel = 0;
  static inline eng::Bounds waterBounds;
  eng::Vec2 waterMovement{0.0f};  // (x, z)
  float nextWaveTime = 0, maxOxygen = 20, oxygen = 0;
  eng::Handle<eng::Animator> oxygenIndicatorAnchor;
  eng::Handle<eng::UIImage> oxygenIndicator;
  float waterJumpTime = 0;
  eng::Handle<eng::Object> lastWaterObject, deathWaterObject;
  float lastWaterTime = 0;
  eng::Handle<PlayerAnimController> anim;
  float idleTime = 0, nextIdleAnim = 0;
  std::vector<eng::Handle<PlayerLookPoint>> headLookPoints;
  eng::Handle<eng::Object> lastEnemy;
  eng::Vec3 deathPos{0.0f};
  float lastDamageTime = 0;
  std::int32_t damageTicks = 5;
  eng::Handle<eng::Object> shadow;
  bool shadowActive = true;
  bool inVehicle = false;
  eng::Handle<eng::Object> lastVehicle;
  bool inPlane = false;
  eng::Handle<PlayerSoundController> sfxController;
  bool isDamageTickingAnimation = false;

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

  // ---- motor callbacks ----
  void UpdateRotation(eng::Quat& currentRotation, float deltaTime) override;
  void UpdateVelocity(eng::Vec3& currentVelocity, float deltaTime) override;
  void BeforeCharacterUpdate(float deltaTime) override;
  void PostGroundingUpdate(float deltaTime) override;
  void AfterCharacterUpdate(float deltaTime) override;
  bool IsColliderValidForCollisions(eng::Collider& c) override;
  void OnGroundHit(eng::Collider& c, const eng::Vec3& normal, const eng::Vec3& point,
                   eng::HitStabilityReport& report) override;

  // ---- states ----
  void ChangePlayerState(PlayerState newState);

  // ---- movement operations ----
  void SetDash(const eng::Vec3& newDir);
  void SetDash(const eng::Vec3& newDir, float forceDashTime);
  void SetNotGrounded();
  void JumpPad(const eng::Vec3& jumpDir);
  void Bounce();
  void SetLongJumping();
  eng::Vec3 GetParentDir() const;
  bool IsOnMovingPlatform() const { return static_cast<bool>(movingPlatform); }
  int GetGroundLayers() const;
  float GetGroundDist() const;
  eng::Object* GetGroundObject() const;
  bool IsGrounded() const;
  bool IsAlmostGrounded() const;
  float GetYVelocity() const { return yVelocity; }
  eng::Vec3 GetDir() const { return dir; }
  bool IsInHoney() const;

  // ---- attacks, dive, stomp, ledges, climbing, carrying ----
  eng::Routine AttackCooldown();
  void UpdateAttackHolding();
  void CheckDiveStart();
  void DiveMovement();
  void KnockbackCheck();
  eng::Routine KnockAnimation();
  void CancelDiving();
  void CancelDivingFlip();
  eng::Routine DiveCooldown();
  void StompUpdate();
  void StompHit();
  void CancelStomp();
  void HandleStompRequest();
  bool CheckLedgeGrab();
  void GrabLedge(bool grab);
  void GrabLedgeMovement();
  void EnterClimb(Climbable* surface);
  void ExitClimb(bool isOnTop, bool isJumping);
  void ClimbingMovement();
  eng::Routine JumpClimbCooldown();
  void GrabObject(GrabbableObject* other);

  // ---- water ----
  void SwimmingMovement();
  void UnderwaterMovement();
  void SetWaterObject(eng::Object* water);
  void UpdateWaterObject(eng::Object* water);
  bool CanGoUnderwater() const;
  bool IsInWater() const { return playerState == PlayerState::Swimming || playerState == PlayerState::Underwater; }

  // ---- damage, death, revive ----
  void DamagePlayer(eng::Object* damageOrigin, bool ignoreKnock = false, bool ignoreCinematic = false);
  void SetInvulnerable(bool newState);
  bool RepelEnemies() const;
  void Death();
  void RevivePlayer();
  void EndLevel();
  void ResumeLevel();

  // ---- placing and moving (world coordinates, degrees) ----
  void SetPosition(const eng::Vec3& newPos);
  void TeleportPlayer(const eng::Vec3& newPos);
  eng::Routine TeleportAndUpdateTriggers(eng::Vec3 pos);
  void OffsetPlayer(const eng::Vec3& offset);
  void SetRotation(const eng::Quat& rotation);
  void SetRotation(const eng::Vec3& eulerAngles);
  void SetRotation(float yaw);
  eng::Vec3 GetMotorPosition() const;
  void ResetPos();
  void SetStartPos(const eng::Vec3& pos, float rot);
  eng::Vec3 GetStartPos() const { return startPos; }
  void StopVelocity();
  // Takes the player out of play (motor out of the motor system) or back; the tag routine lets
  // zones see it leave and re-enter.
  void EnablePhysics(bool enable);
  void FreezePlayer(bool freeze);
  void IgnoreLayer(int layerID, bool ignore);
  void IgnoreCollider(eng::Collider* other, bool ignore);
  void EnableShadow(bool active);
  void SetLightProbeAnchorPosition(float pos);

  // ---- queries ----
  static eng::Vec3 GetHeadPos();
  BearCosmetics* GetCosmeticsScript() const;
  PlayerAnimController* GetAnimController() const { return anim.get(); }
  bool IsKnocked() const { return isKnocked; }
  bool IsStomping() const { return isStomping; }
  bool IsDiving() const { return isDiving; }
  bool IsFrozen() const { return isFrozen; }
  bool IsIdleAnimRunning() const;
  void ArcadeAnimation();

  // ---- contacts and riding ----
  void CollectCoin(eng::Object* coin);
  void CollectHeart(eng::Object* heart);
  void CollectKey(int keyId);
  // The car's transform, or none to get out.
  void SetVehicle(eng::Object* vehicle);
  // The plane's transform, or none to get off.
  void SetPaperPlane(eng::Object* plane);
  // Physics off while riding, seated on the ride; getting off throws the player clear.
  void UpdateVehiclePhysics();

 private:
  static constexpr PlayerTuning kTuning{};

  // Movement steps.
  void GroundedMovement();
  void AirMovement();
  void AirSlide();
  void NormalJump();
  void DoubleJump();
  bool TryLongJump();
  void JumpEffect();
  bool CanPlayFallingAnim() const;
  void OnLanded();
  void OnLeaveGround();
  // Live entries of ignoredColliders; destroyed ones are dropped.
  void PruneIgnored();
  // Copies an effect template; nothing for an empty name.
  eng::Object* SpawnEffect(const std::string& templateName, const eng::Vec3& pos, const eng::Quat& rot) const;
  // The transient position when a motor is present, else the transform's.
  eng::Vec3 Position() const;
  eng::Quat Rotation() const;
  void HideAttackTrigger();
  void ShowAttackTrigger();
  // Water: the under-water effect (fourth child) and the oxygen meter.
  void ShowUnderwaterEffect(bool show);
  void ShowOxygen();
  void SwimStrokeSpeed();
  // Damage: the hurt routine, the model's scale, collisions with characters, the end of a blink.
  eng::Routine DamageCoolDown(bool redAnim);
  void SetModelScale(float s);
  void SetCharacterCollisions(bool on);
  void EndDamage();
  // Tags the object "Untagged" until the next physics step.
  eng::Routine DisableTag();
  eng::RoutineHandle tagRoutine_;
  // Tells every trigger the capsule is in that it left (a disabled collider sends no exit).
  void LeaveTriggers();
  std::vector<eng::Handle<eng::Collider>> insideTriggers_;
  // The presentation part of the frame step (animation speed, idles, dust).
  void UpdatePresentation();
};
