#pragma once
// A jump pad: launches the player, the car or a ball that enters its trigger along the pad's up
// direction, then stays disarmed for a moment so one touch launches once.
#include "engine/audio/clip.h"
#include "engine/core/component.h"

#include <cstdint>

class JumpPad : public eng::Component {
 public:
  std::uint8_t jumpForce = 15;
  eng::AudioClipPtr sound;
  double nextJump = 0;  // game time before which the pad is disarmed

  void OnTriggerEnter(eng::Collider& other) override;

 private:
  void PlaySound();
};
