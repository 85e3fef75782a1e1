#pragma once
// Tints an object by its height between two levels (rising water, a lift's glow). Two equal
// levels would divide by zero: the scene value is logged once and the object takes the gradient's
// end colour at or above the level and its start colour below.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/curve.h"

namespace eng {
class Renderer;
}

class ColorByHeight : public eng::Component {
 public:
  float minHeight = 0;  // world height of the gradient's start
  float maxHeight = 1;  // world height of its end
  eng::Gradient colors;
  eng::Handle<eng::Renderer> mr;

  // Where on the gradient a height lies, 0..1.
  float GradientPosition(float height) const;

  void Start() override;
  void Update() override;
};
