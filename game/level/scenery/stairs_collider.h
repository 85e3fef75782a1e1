#pragma once
// Box colliders for a flight of stairs whose model has none: one box a step, laid out from a base
// by a fixed offset. The values are authored in world units for a stairs object scaled by 25.
#include "engine/core/component.h"
#include "engine/math/math.h"

#include <cstdint>

class StairsCollider : public eng::Component {
 public:
  static constexpr float kModelScale = 25;
  static constexpr int kMaxSteps = 512;  // more is a broken value

  std::int32_t steps = 14;
  eng::Vec3 size{0.0f}, offset{0.0f}, baseOffset{0.0f};

  void Awake() override;
};
