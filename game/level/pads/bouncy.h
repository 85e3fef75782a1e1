#pragma once
// A bouncy surface. It is solid (layer 8) only while the bear falls onto it fast, and otherwise
// on layer 13, which the bear's motor does not stand on; the bear's air movement calls `Bounce`
// when it finds the surface right below it.
#include "engine/audio/clip.h"
#include "engine/core/component.h"

class Bouncy : public eng::Component {
 public:
  static constexpr int kBouncingLayer = 8;
  static constexpr int kRestingLayer = 13;

  bool bounce = false;      // the player falls faster than 12 units/s in this step
  bool lastBounce = false;  // ... in the previous step
  eng::AudioClipPtr sound;

  void FixedUpdate() override;
  // Bounces the player while the surface is bouncing.
  void Bounce();
};
