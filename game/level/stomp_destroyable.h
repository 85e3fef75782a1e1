#pragma once
// Bursts with an effect at every stomp.
#include "game/level/stomp_detector.h"

#include <string>

class StompDestroyable : public StompDetector {
 public:
  std::string destroyParticles;  // effect template
  void OnPlayerStomp() override;
};
