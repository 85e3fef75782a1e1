#pragma once
// A bouncy surface. While the bear falls onto it fast it is on the layer "Bouncy", collidable but not stable
// ground, so the bear stays airborne and its air movement calls `Bounce` on finding the surface
// right below; otherwise it is on the layer "Grabbable", stable ground the bear walks on.
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "game/core/scene_names.h"

class Bouncy : public eng::Component {
 public:
  static constexpr int kBouncingLayer = layers::kBouncy;
  static constexpr int kRestingLayer = layers::kGrabbable;

  bool bounce = false;      // the player falls faster than 12 units/s in this step
  bool lastBounce = false;  // ... in the previous step
  eng::AudioClipPtr sound;

  void FixedUpdate() override;
  // Bounces the player while the surface is bouncing.
  void Bounce();
};
