#pragma once
// A hot oven's glow: a red tint whose strength pulses with game time, set only when the object is
// about to be drawn.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Renderer;
}

class OvenHotFX : public eng::Component {
 public:
  static constexpr float kMaxAlpha = 0.15f;

  eng::Handle<eng::Renderer> r;

  void Start() override;
  void OnWillRenderObject() override;
};
