#pragma once
// The paper plane the bear flies. Punching it boards it; the stick pitches and turns it, diving
// gains speed and climbing loses it, and the bear gets off when the player presses a button, the
// plane meets an obstacle or it leaves the flying area. While flown the plane carries the tag
// "Player", so zones and rings that look for the player react to it.
//
// Scene contract: a rigid body with a solid collider and a trigger to be punched through; its
// forward is the nose. The chase camera is the rig's cinematic camera.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

namespace eng {
class Rigidbody;
}

class PaperPlane : public eng::Component {
 public:
  static constexpr float kObstacleReach = 7;   // units ahead that refuse boarding or end a flight
  static constexpr float kMinUpright = 0.2f;   // up . world up at or below this refuses boarding
  static constexpr float kMaxSink = 10;        // units/s of sink at zero speed
  static constexpr float kBoostFactor = 1.05f; // speed x maxSpeed through a ring
  static constexpr float kBoostTime = 1;       // s

  // ---- tuning (scene) ----
  float maxSpeed = 30;                  // units/s
  int raycastLayers = 1;                // what counts as an obstacle
  eng::Bounds levelBounds;              // the flying area (world space)

  // ---- state ----
  bool playerIn = false;
  eng::Handle<eng::Rigidbody> body;
  float speed = 0;             // units/s along the nose
  eng::Vec2 dir{0.0f};         // (pitch, yaw) in degrees
  float startTime = 0;         // game time of boarding
  float boostEndTime = 0;      // game time
  eng::Vec3 cameraOffset{0.0f};  // degrees of eased camera tilt
  float sinkRate = 0;          // units/s of the last step (dump, tests)

  // The sink rate of a flight `flown` seconds old at a speed: the plane first rises for a second.
  static float SinkRate(float flown, float speed);

  // One second at boost speed and a turn toward (pitch, yaw) in degrees.
  void Boost(eng::Vec2 targetDir);
  bool IsPlayerIn() const { return playerIn; }
  void ExitPlane();
  // True when an obstacle lies ahead, under the nose or over the plane.
  bool CheckForward() const;

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnCollisionEnter(const eng::Collision& c) override;

 private:
  void Board();
  eng::Routine TurnToward(eng::Vec2 targetDir);
  eng::RoutineHandle turn_;
};
