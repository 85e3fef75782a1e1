#pragma once
// The yeti's snowball: thrown along its forward, falling and spinning, gone after three seconds.
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

class Snowball : public eng::Component {
 public:
  float yVelocity = 2;
  float speed = 15;
  eng::Vec3 dir{0.0f};
  eng::AudioClipPtr throwSound;

  void Start() override;
  void Update() override;
};
