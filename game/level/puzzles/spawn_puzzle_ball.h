#pragma once
// The ball chute: the bear touching its trigger drops a fresh ball (a copy of the placed one),
// pressed down hard so it rolls heavily. A ball that reaches the key sends the key flying into
// the bear; one that falls off the course below height 0 is removed.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

class SpawnPuzzleBall : public eng::Component {
 public:
  static constexpr float kDownForce = 100.0f;   // N pressing the ball down every step
  static constexpr float kLostHeight = 0.0f;    // a ball below this world height is removed
  static constexpr float kKeyReach2 = 2.0f;     // squared distance from ball to key that counts
  static constexpr float kKeyFlight = 1.0f;     // s the key takes into the bear

  eng::Handle<eng::Object> ball;      // the ball copied at its own place; kept inactive
  eng::Handle<eng::Object> lastBall;  // the ball in play
  eng::Handle<eng::Object> key;
  bool keyCollected = false;

  void OnTriggerEnter(eng::Collider& other) override;
  void FixedUpdate() override;
  eng::Routine KeyRoutine();
};
