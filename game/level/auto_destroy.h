#pragma once
// A short-lived object (a one-shot sound, an effect): its sound follows the effects volume and
// the object removes itself after `time` seconds.
#include "engine/core/component.h"

class AutoDestroy : public eng::Component {
 public:
  float time = 1;

  // The sound's pitch: a random whole percent in [min, max).
  void SoundFX(int min, int max);

  void Start() override;
};
