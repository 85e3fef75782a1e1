#pragma once
// A stand-alone rigid-body enemy of five movement types (walking, hopping, flying, throwing,
// swimming). It wakes when the bear is near and in sight, sleeps beyond its range plus five,
// is killed only by water and hazards (a thrower stands in hazards) and never comes back. Scenes
// place it; no code refers to it.
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

#include <cstdint>
#include <string>

namespace eng {
class Animator;
class Rigidbody;
}

class Enemy : public eng::Component {
 public:
  enum class MovementType : std::int32_t { Walk = 0, Jump = 1, Fly = 2, Throw = 3, Swim = 4 };

  MovementType movementType = MovementType::Walk;
  std::uint8_t speed = 8;     // units/s
  std::uint8_t jump = 10;     // hop speed (Jump), seconds between throws (Throw)
  std::uint8_t gravity = 25;  // units/s^2
  eng::Handle<eng::Rigidbody> body;
  eng::Vec3 dir{0.0f};        // the last velocity given
  float yVelocity = 0;
  bool isGrounded = false;
  std::string projectile;     // template thrown by Throw enemies
  float groundCheckDistance = 0.5f;  // units below the origin that count as ground
  int groundCheckLayers = 1;  // ground for rays and sight lines
  float range = 20;           // wake range; squared on the first frame
  float activeRange = 0;      // (range + 5) squared: stays awake within it
  eng::Handle<eng::Object> target;
  eng::Vec3 startPos{0.0f};
  eng::AudioClipPtr attackSound, deathSound, explosionSound;
  float attackVolume = 0.6f, deathVolume = 0.6f;
  std::string deathFX;
  float deathAnimationTime = 1;  // seconds from death to removal
  eng::Handle<eng::Animator> anim;  // bools "active", "dead", trigger "throw"
  bool lastActive = false;
  bool dead = false;
  eng::Bounds waterBounds;    // the water of a Swim enemy
  eng::Handle<eng::Object> shadow;

  static constexpr float kTurnRate = 300;     // degrees/s
  static constexpr float kSleepFall = 4;      // units/s a sleeping enemy sinks
  static constexpr float kThrowWindUp = 0.7f; // seconds from the "throw" pose to the throw

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;

  void SetRange(float newRange);
  void ResetPos();
  void SetTarget(eng::Object* newTarget);
  // The death (from water or a hazard); nothing when already dead.
  void HitByPlayer();
  void Dispawn();
  eng::Routine AttackSound();
  eng::Routine ThrowRoutine();
  eng::Routine AnimationOffset();
  void SetFricition(bool on);

 private:
  bool WakeTest(const eng::Vec3& player) const;
  void GroundCheck();
  eng::Vec3 Velocity(const eng::Quat& newRot, const eng::Vec3& player, float sign) const;
};
