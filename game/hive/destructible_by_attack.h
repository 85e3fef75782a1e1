#pragma once
// A prop of the final arena that an attack breaks: its effect and sound, and it is gone.
#include "engine/audio/clip.h"
#include "engine/core/component.h"

#include <string>

class DestructibleByAttack : public eng::Component {
 public:
  std::string destroyParticles;  // optional template
  eng::AudioClipPtr sound;       // optional
  float soundVolume = 1;

  void Break();
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  bool broken_ = false;
};
