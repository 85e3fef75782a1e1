#pragma once
// The bee-queen ascent's camera: it moves the cinematic camera up a helix round the spiral of
// platforms, setting the pace of the whole climb (about two minutes, faster when the player runs
// ahead), catches a player who falls off (a heart, and back onto a platform ahead), and raises its
// end event when the top is reached with the player alive.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

class BeeQueenFight;

class HiveFightCamera : public eng::Component {
 public:
  static constexpr float kLookDown = -15;       // the view's downward component
  static constexpr float kPaceDeadZone = 3;     // units ahead before the pace rises
  static constexpr float kPaceGain = 0.5f;      // pace per unit beyond the dead zone
  static constexpr float kPaceRate = 4;         // share of the way to the goal pace per second
  static constexpr float kRecoveryAhead = 5;    // units along the camera's right
  static constexpr float kRecoveryForward = 10; // units along its forward
  static constexpr float kRecoveryLift = 10;    // units above the platform

  float radius = 50;   // units
  float length = 10;   // radians swept over the ascent
  float height = 20;   // units risen over the ascent
  float duration = 120;  // seconds at pace 1
  float damageTriggerOffset = -10;  // units below the rising base before a fall is caught
  float acceleration = 1;  // current pace
  float t = 0;             // progress, 0 to 1
  eng::Handle<BeeQueenFight> beeQueen;
  eng::Handle<eng::Object> targetTransform;  // the first child: the pose the camera copies
  eng::Handle<eng::Object> playerStartPoint;
  eng::Event endAction;

  void StartCircleAnimation();
  eng::Vec3 GetCameraPosition(float progress) const;
  eng::Quat GetCameraRotation(float progress) const;
  float GetT() const { return t; }
  // The pace the player's lead asks for.
  static float GoalPace(float lead);

  void Start() override;
  void Update() override;

 private:
  eng::Routine Ascent();
  void PaceAndRecovery();
};
