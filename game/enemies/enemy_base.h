#pragma once
// The base of every small enemy that walks, hops or flies on the capsule motor. It is the motor's
// controller of its own capsule: each physics step it decides whether it sees its target, picks
// where to go, turns and moves; each frame it hides itself when the camera is far and keeps its
// blob shadow on the ground. One hit kills it; it comes back at its start once the camera has
// left its area and returned after the respawn delay.
//
// The object carries the motor, its rigid body and colliders (one tagged "Enemy"); child 0 is the
// model with the animator ("walk", "angry", "dead", state "idle"), and the model's child 0 holds
// the renderer whose visibility counts as "on screen". Optional direct children "Attack Trigger"
// (hurts the bear) and "Death Trigger" (landing in it hits the enemy from above).
//
// Positions: the object's position is the capsule's centre; the rays that start "one unit above
// the enemy" start one unit above its feet (Feet()).
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "engine/motor/motor.h"
#include "engine/physics/physics.h"

#include <string>

namespace eng {
class Animator;
}

class EnemyBase : public eng::Component, public eng::MotorController {
 public:
  // ---- tunables and state (scene values override the defaults) ----
  float speed = 8;                 // forward speed, units/s
  float gravity = 25;              // units/s^2; 0: never sticks to the ground
  bool avoidFalling = true;        // probe the ground one unit ahead before walking
  float rotationSpeed = 300;       // degrees/s
  eng::Handle<eng::CharacterMotor> motor;
  eng::Handle<eng::Rigidbody> body;
  eng::Quat targetRot{1, 0, 0, 0};
  float yVelocity = 0;             // units/s, positive up
  bool lockRotation = false;
  bool isAngry = false;            // sees its target this step
  bool isMoving = false;           // farther from targetPos than targetDistanceRadius
  bool angryLastFrame = false;
  eng::Handle<eng::Object> target;  // what it chases; the player when none or destroyed
  eng::Vec3 targetPos{0.0f};
  float targetDistanceRadius = 1;  // compared directly with a squared distance
  float nextRandomMove = 0;        // game time of the next wander target
  int randomSeed = 0;              // second noise coordinate, 0..9999
  float angerRange = 20;           // sight range; squared from the first frame on
  float randomMoveRange = 2;       // wander radius around lastCalmPos, units
  float calmDownRange = 0;         // (anger range + 5) squared
  eng::Vec3 startPos{0.0f};
  eng::Vec3 lastCalmPos{0.0f};
  eng::AudioClipPtr attackSound;   // growl repeated while angry
  float attackVolume = 0.6f;
  eng::AudioClipPtr deathSound;    // optional
  float deathVolume = 0.6f;
  std::string deathFX;             // effect template made where the enemy vanishes
  eng::AudioClipPtr explosionSound;
  float deathAnimationTime = 1;    // seconds from the kill to the vanishing
  bool ignoreDeathTriggers = false;  // "Swim" and "Damage" triggers do not kill
  eng::Handle<eng::Animator> anim;
  bool dead = false;
  int respawnDelay = 45;           // whole seconds; 0: destroyed for good
  float respawnRange = 50;         // camera activity range; squared from the first frame on
  float respawnTime = 0;           // game time from which it may come back
  bool waitForRespawn = false;
  bool isWithinActiveRange = true;
  bool canBecomeInactive = true;   // false: the active range is not evaluated
  eng::RoutineHandle fadeRoutine;
  eng::RoutineHandle growlRoutine;
  eng::Handle<eng::Object> attackTrigger;  // "Attack Trigger"
  eng::Handle<eng::Object> deathTrigger;   // "Death Trigger"
  bool smartShadowPlacement = true;
  eng::Handle<eng::Object> shadow;
  float modelScale = 1;            // the model's full scale (child 0's local scale y)

  static constexpr float kSoundRange = 40;    // units
  static constexpr float kVanishRange = 50;   // units
  static constexpr float kFallLimit = -30;    // units/s: gravity stops adding below this

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;  // variants call it first
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;

  // ---- motor callbacks ----
  void BeforeCharacterUpdate(float deltaTime) override;
  void UpdateRotation(eng::Quat& currentRotation, float deltaTime) override;
  void UpdateVelocity(eng::Vec3& currentVelocity, float deltaTime) override;
  // A dead enemy never blocks its target.
  bool IsColliderValidForCollisions(eng::Collider& c) override;

  // ---- overridable behaviour ----
  virtual void PickTargetPos();
  virtual eng::Vec3 GetVelocity();
  virtual eng::Quat GetRotation(const eng::Quat& current);
  virtual void BecomeAngry();
  virtual void BecomeCalm();
  virtual bool CanSeePlayer();
  virtual void PickRandomMovePos();
  // The player hit the enemy (true: landed on its head).
  virtual void HitByPlayer(bool jumpOnHead);
  virtual void KillEnemy();
  virtual void Respawn();
  virtual eng::Routine LoadAnim(bool fadeIn);
  eng::Routine AttackSound();
  void StartRespawnWait();

  // ---- operations ----
  void ResetPos();
  void SetRange(float range);
  void SetTarget(eng::Object* newTarget);
  void OverrideRespawnRange(float range);
  void OverrideStartPos(const eng::Vec3& point);
  void SetPosition(const eng::Vec3& point);
  bool IsGrounded() const;
  int GetGroundLayers() const;
  bool IsVisibleByCamera() const;
  void EnablePhysics(bool enable);
  static void EnableChildren(eng::Transform* parent, bool enable);
  static void ChangeChildrenColor(eng::Transform* parent, const eng::Color& color);
  void SetEnemyActive(bool active);

  // ---- helpers for variants ----
  // The live target: the set one, else the player (a destroyed target falls back to it).
  eng::Object* Target();
  eng::Vec3 Position() const;  // the capsule's centre (the motor's transient position)
  eng::Vec3 Feet() const;      // the bottom of the capsule
  eng::Quat Rotation() const;  // the motor's rotation of this step (set before the velocity)
  eng::Transform* Model() const;
  float Noise(float x) const;  // smooth noise in 0..1 at (x, randomSeed)
  // -1 while the player is in its half-second repel window after being hurt, else +1.
  static float RepelSign();
  // The yaw toward targetPos plus the wobble of up to 20 degrees.
  float WobbledYawToTarget() const;
  // The base velocity's speed factor: 0.7..1.3 angry, 0.2 calm.
  float SpeedFactor() const;
  void PlaySound(const eng::AudioClipPtr& clip, float minPitch, float maxPitch, float volume, float range);
  // The anger test of a physics step with its hooks, as the motor's step runs it.
  void UpdateAnger();
  // The angle in degrees between the flat direction d and the forward (0 when either is tiny).
  float AngleToForward(const eng::Vec3& d) const;
  // The bear's capsule passes through a dying enemy (its own motor is filtered by the callback
  // above; the bear's motor by this pair ignore).
  void IgnorePlayerCollisions(bool ignore);

 private:
  void UpdateActiveRange();
  void PlaceShadow();
};

// What every enemy type registers of the base: a type's registration holds its own entries only,
// and scenes tune these, dumps show the state and the base schedules "StartRespawnWait" and starts
// "AttackSound" by name.
template <class T>
void DescribeEnemyBase(eng::TypeBuilder<T>& t) {
  t.field("speed", &EnemyBase::speed);
  t.field("gravity", &EnemyBase::gravity);
  t.field("avoidFalling", &EnemyBase::avoidFalling);
  t.field("rotationSpeed", &EnemyBase::rotationSpeed);
  t.field("motor", &EnemyBase::motor);
  t.field("lockRotation", &EnemyBase::lockRotation);
  t.field("target", &EnemyBase::target);
  t.field("targetDistanceRadius", &EnemyBase::targetDistanceRadius);
  t.field("angerRange", &EnemyBase::angerRange);
  t.field("randomMoveRange", &EnemyBase::randomMoveRange);
  t.field("attackSound", &EnemyBase::attackSound);
  t.field("attackVolume", &EnemyBase::attackVolume);
  t.field("deathSound", &EnemyBase::deathSound);
  t.field("deathVolume", &EnemyBase::deathVolume);
  t.field("deathFX", &EnemyBase::deathFX);
  t.field("explosionSound", &EnemyBase::explosionSound);
  t.field("deathAnimationTime", &EnemyBase::deathAnimationTime);
  t.field("ignoreDeathTriggers", &EnemyBase::ignoreDeathTriggers);
  t.field("respawnDelay", &EnemyBase::respawnDelay);
  t.field("respawnRange", &EnemyBase::respawnRange);
  t.field("canBecomeInactive", &EnemyBase::canBecomeInactive);
  t.field("attackTrigger", &EnemyBase::attackTrigger);
  t.field("deathTrigger", &EnemyBase::deathTrigger);
  t.field("smartShadowPlacement", &EnemyBase::smartShadowPlacement);
  t.field("shadow", &EnemyBase::shadow);
  t.state("yVelocity", &EnemyBase::yVelocity);
  t.state("isAngry", &EnemyBase::isAngry);
  t.state("isMoving", &EnemyBase::isMoving);
  t.state("targetPos", &EnemyBase::targetPos);
  t.state("startPos", &EnemyBase::startPos);
  t.state("dead", &EnemyBase::dead);
  t.state("waitForRespawn", &EnemyBase::waitForRespawn);
  t.state("isWithinActiveRange", &EnemyBase::isWithinActiveRange);
  t.method("ResetPos", &EnemyBase::ResetPos);
  t.method("KillEnemy", &EnemyBase::KillEnemy);
  t.method("StartRespawnWait", &EnemyBase::StartRespawnWait);
  t.method("SetRange", &EnemyBase::SetRange);
  t.method("OverrideRespawnRange", &EnemyBase::OverrideRespawnRange);
  t.routine("AttackSound", &EnemyBase::AttackSound);
}
