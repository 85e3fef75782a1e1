#pragma once
// Television static: the main texture jumps to a random 1/64 offset each drawn frame, and freezes
// while the game is paused.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Renderer;
}

class TvAnimation : public eng::Component {
 public:
  static constexpr float kPausedScale = 0.1f;  // time scale at or below which the picture holds
  static constexpr int kSteps = 64;

  eng::Handle<eng::Renderer> _renderer;
  float offset = 0;  // kept for the scenes; unused

  void Start() override;
  void OnWillRenderObject() override;
};
