#pragma once
// The flood: once the bear has started moving the water rises through the level (0.15 to 0.45
// units a second, up to `maxHeight`), carrying the crates it reaches. In the water the bear
// drowns by degrees, shown by a tinted pane and bubbles in front of the camera; back on dry
// ground it recovers. A full drown meter costs a heart and leaves a fifth of it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <vector>

namespace eng {
class ParticleSystem;
class Renderer;
class Transform;
}  // namespace eng
class WaterController;

class Flooding : public eng::Component {
 public:
  static constexpr float kStartDelay = 0.5f;      // s after the level loaded
  static constexpr float kRiseBase = 0.15f;       // units per second, times sin(t) + 2
  static constexpr float kUnsafeFactor = 1.5f;    // drowning runs this much faster than recovery
  static constexpr float kDrownLeft = 0.2f;       // the meter after a heart is lost
  static constexpr float kBubbleRate = 50.0f;     // particles per second at a full meter
  static constexpr float kCrateBob = 0.2f;        // units, at 3 rad/s

  float waterHeight = -0.5f;
  float maxHeight = 19.5f;
  eng::Handle<WaterController> waterObject;
  float drownAmount = 0;   // 0 to about 1
  float drownSpeed = 0.5f;  // per second
  bool playerSafe = true;
  eng::Handle<eng::Renderer> drownMeter;
  eng::Handle<eng::ParticleSystem> drownParticles;  // the meter's first child
  eng::Color drownColor{0, 0.7f, 1, 0};
  eng::Handle<eng::Object> cam;  // the main camera's object
  eng::Handle<eng::Object> cratesHolder;
  std::vector<float> cratesHeight;
  bool started = false;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  // One frame of the drown meter for a bear in (or out of) the water, clamped at 0.
  void UpdateDrowning(float dt, bool inWater, bool grounded);
  // The rise per second at game time `t`.
  static float RiseRate(double t);
};
