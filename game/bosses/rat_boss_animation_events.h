#pragma once
// On the rat's model: the animation's ground punches become a burst effect and a shake.
#include "engine/core/component.h"

#include <string>

class RatBossAnimationEvents : public eng::Component {
 public:
  std::string punchFX;  // template of the effect

  // At the model's position + its rotation applied to (xOffset, 16, 32).
  void PunchGround(float xOffset);
};
