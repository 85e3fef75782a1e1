#pragma once
// A beat platform: solid and seen for one beat, gone for the next, on the scene's clock, so every
// beat platform switches together and the reverse ones opposite to the rest.
#include "engine/core/component.h"

class RythmPlatform : public eng::Component {
 public:
  float beatPerSecond = 1.714286f;  // seconds of one beat (the divisor of the scene time)
  bool reverse = false;             // solid on the other beat

  // Whether a platform stands at this many seconds since the scene loaded.
  static bool IsSolid(double sceneSeconds, float beatLength, bool reverse);

  void Update() override;
};
