#pragma once
// The artifact that circles near the final boss: it eases toward a point turning round the boss,
// 12 units toward world -y (above its head in the upside-down arena).
#include "engine/core/component.h"
#include "engine/core/handle.h"

class ArtifactAnimation : public eng::Component {
 public:
  static constexpr float kRadius = 6;       // units
  static constexpr float kTurnRate = 3;     // radians per second of game time
  static constexpr float kOffset = -12;     // units along world y
  static constexpr float kFollowRate = 3;   // share of the way per second

  eng::Handle<eng::Object> bearBossTransform;

  void Update() override;
};
