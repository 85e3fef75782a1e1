#pragma once
// One rock of the turtle's rain: it falls, tumbling, with its shadow on the ground under it, and
// bursts just above the ground. Whether it hurts the bear is up to its template's colliders.
#include "engine/core/component.h"
#include "engine/math/math.h"

#include <cstdint>
#include <string>

class FallingRock : public eng::Component {
 public:
  static constexpr float kFallSpeed = 14;  // units per second

  eng::Vec3 dir{0.0f};           // tumble rates, degrees per second
  std::uint8_t rotateSpeed = 200;
  std::string particles;         // template of the burst
  float groundLevel = -10;

  void Start() override;
  void Update() override;
};
