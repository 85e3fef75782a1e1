#pragma once
// Breaks under a stomp, or when a carried object hits it faster than 10 units a second.
#include "engine/audio/clip.h"
#include "game/level/stomp_detector.h"

#include <string>

class Destructible : public StompDetector {
 public:
  std::string destroyParticles;  // effect template, optional
  eng::AudioClipPtr sound;       // optional

  void OnPlayerStomp() override { Break(); }
  void OnCollisionEnter(const eng::Collision& c) override;
  void Break();

 private:
  bool broken_ = false;
};
