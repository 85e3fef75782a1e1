#pragma once
// The robot vacuum: it drives straight, pauses and turns a little, again and again; bumping into
// anything but the bear it looks sad, backs off and turns away: a quarter turn less the angle
// it hit at, or about half a turn after a second bump within a few seconds.
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

#include <limits>

namespace eng {
class Rigidbody;
}

class Roomba : public eng::Component {
 public:
  static constexpr float kDriveSpeed = 8;      // units/s
  static constexpr float kDriveTime = 5;       // s
  static constexpr float kPauseTime = 0.5f;    // s
  static constexpr float kBackSpeed = -5;      // units/s
  static constexpr float kBackTime = 0.5f;     // s
  static constexpr float kQuickHit = 4;        // s within which a second hit turns it about
  static constexpr float kStepsPerSecond = 50; // the physics rate that turns 1 degree a step
  static constexpr float kVolume = 0.25f;      // of the effects volume

  eng::Handle<eng::Rigidbody> body;
  eng::Handle<eng::Object> model;  // child 0 the happy face, child 1 the sad face; the sound
  float speed = 0;     // units/s forward
  float rotSpeed = 0;  // degrees per physics step
  // Game time of the last hit; none yet, so the first hit of a scene is never a quick second one.
  double lastHitTime = -std::numeric_limits<double>::infinity();
  eng::Handle<eng::AudioSource> audioSource;

  void SetSad(bool sad);
  eng::Routine Drive();
  eng::Routine Avoid(float angle);

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const eng::Collision& c) override;
};
