#pragma once
// A tree trunk that the first stomp drives one unit into the ground.
#include "game/level/stomp_detector.h"

class CutTrunk : public StompDetector {
 public:
  bool isStomped = false;
  void OnPlayerStomp() override;
};
