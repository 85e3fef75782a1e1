#pragma once
// The bee queen of the ascent: she hovers on the spiral's axis at the player's height, charges at
// and destroys the platform the player is heading for, and every third attack sweeps a laser. She
// cannot be hurt: the ascent is survived, not won. Not a boss of the boss framework, though she
// pauses, resumes and knocks the player back when the scene asks.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

#include <string>

namespace eng {
class Animator;
}

class HiveFightCamera;

class BeeQueenFight : public eng::Component {
 public:
  static constexpr float kLift = 40;               // units she starts above her place
  static constexpr float kNearestLimit = 50000;    // squared units beyond which no platform counts
  static constexpr float kChargeRise = 5;          // units above the centre before a charge
  static constexpr float kLaserDrop = 8.5f;        // units below the centre for the laser
  static constexpr float kLaserReach = 14;         // units the shot travels
  static constexpr float kLaserRay = 5;            // units of the ray under the player
  static constexpr float kLaserBelow = 8;          // units under the ground she aims from
  static constexpr float kMarkerLift = 0.1f;       // units
  static constexpr float kKnockback = 25;          // horizontal push, units/s
  static constexpr float kKnockbackUp = 20;        // units/s
  static constexpr float kTurnRate = 4;            // share of the way per second
  static constexpr float kAttackUntil = 0.9f;      // camera progress after which she stops
  static constexpr const char* kChargeParam = "charge";
  static constexpr const char* kName = "char_queen";

  eng::Handle<eng::Object> target;  // the player
  eng::Quat targetRot{1, 0, 0, 0};
  eng::Handle<eng::Animator> anim;
  eng::Vec3 startPos{0.0f};
  std::string destroyPlatform;  // effect template
  std::string targetAnimation;  // marker template
  bool activated = false;
  bool paused = false;
  int attackCount = 0;
  eng::Handle<HiveFightCamera> fightCameraController;
  eng::Handle<eng::Object> platformsHolder;
  eng::Handle<eng::Object> laser;
  eng::Vec3 laserStartPos{0.0f};
  int groundLayerMask = 1;

  void StartFight();
  // The platform nearest to the point (closer than the limit), or none.
  eng::Object* GetNeareastPlatform(const eng::Vec3& fromPosition) const;
  // Its index among the holder's children, or -1.
  int FindNearestPlatformIndex(const eng::Vec3& fromPosition) const;
  void KnockbackPlayer();
  void PauseBoss();
  void ResumeBoss();
  // Her facing at the camera's progress: outward from the axis toward the camera.
  eng::Quat FacingYaw(float offsetDegrees = 0) const;

  void Start() override;
  void Update() override;

  eng::Routine AttackLoop();
  eng::Routine PlatformCharge();
  eng::Routine LaserAttack();
  eng::Routine Move(eng::Vec3 goal, float duration, bool squared);

 private:
  eng::Vec3 Centre() const;
  float CameraT() const;
  float CameraLength() const;
  bool started_ = false;
};
