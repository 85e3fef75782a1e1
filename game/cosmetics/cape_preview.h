#pragma once
// A cape in a shop tile: the first child sways on game time.
#include "engine/core/component.h"

class CapePreview : public eng::Component {
 public:
  void Update() override;
  // The sway angle about x at a game time, degrees.
  static float AngleAt(float time);
};
