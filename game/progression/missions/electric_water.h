#pragma once
// The electricity mission's lightning: every frame each trail jumps to a random spot near the
// bear on the electrified water's surface, kept inside the flooded room. The mission is won by
// switching the level's electricity lever off; what hurts the bear is the trails' own content.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class ElectricWater : public eng::Component {
 public:
  static constexpr int kSpread = 20;  // whole units each way around the bear (-20 to 19)

  float electricityHeight = 19.6f;
  float minBound = 15.0f;   // world x and z of the room's walls
  float maxBound = 135.0f;
  eng::Handle<eng::Object> trails;

  void Update() override;
};
