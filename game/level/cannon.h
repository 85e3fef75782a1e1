#pragma once
// A cannon the bear walks into: the barrel tilts up with the bear seated on it, the stick aims
// it, the attack fires the bear out in a long jump and the jump lets it hop out.
//
// Scene contract: child 0 is the barrel (its up axis is the firing direction, the bear sits on
// it); child 3 is where the cinematic camera looks from while the bear is inside; a trigger at
// the mouth. The yaw the cannon is placed at is its rest orientation: the aim's yaw limits are
// taken from it and leaving the cannon turns it back to it, so a cannon turned in the scene fires
// the way it points (one placed facing the world's way rests at yaw 0).
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

class Cannon : public eng::Component {
 public:
  static constexpr float kTiltRate = 30;      // degrees/s while tilting up on entry
  static constexpr float kEntryTilt = -45;    // degrees of barrel tilt once seated
  static constexpr float kYawLimit = 10;      // degrees either way
  static constexpr float kMinTilt = -80, kMaxTilt = -2;  // degrees
  static constexpr float kFireSpeed = 70;     // units/s of the shot
  static constexpr float kHopSpeed = 5;       // units/s of a hop out
  static constexpr float kExitDistance = 4;   // units along the barrel where the bear is put

  eng::AudioClipPtr fireSound;

  bool playerIn = false;
  eng::Vec2 targetRot{0.0f};  // (yaw of the cannon, tilt of the barrel), degrees
  bool canFire = false;
  float restYaw = 0;  // degrees, the yaw the cannon was placed at

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  eng::Transform* Barrel() const;
  void SeatPlayer();
  eng::Routine Entry();
  void ExitCannon();
  void ResetPos();
};
