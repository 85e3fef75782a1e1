#pragma once
// A rain or snow emitter that follows the camera, a little ahead of the bear and high above it,
// kept over the weather's area so it never snows where the area ends.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

class WeatherParticles : public eng::Component {
 public:
  float heightOffset = 10;         // units above the camera
  eng::Bounds bounds;              // the area; the emitter's x and z stay inside it
  float particleEmitterSize = 80;  // kept for the scenes; the editor drew the box with it
  eng::Handle<eng::Object> camTransform;  // the free camera

  void Start() override;
  void Update() override;
};
