#pragma once
// A mission checkpoint: touched by the bear it becomes the restart point (1 unit above it, facing
// its yaw), bursts, chimes and loses its marker and collider, so each one works once.
#include "engine/audio/clip.h"
#include "engine/core/component.h"

#include <string>

class Checkpoint : public eng::Component {
 public:
  static constexpr float kMinPitch = 140, kMaxPitch = 180;  // percent
  static constexpr float kVolume = 0.6f;

  std::string particles;  // effect template; empty plays none
  eng::AudioClipPtr collectSound;

  void OnTriggerEnter(eng::Collider& other) override;
};
