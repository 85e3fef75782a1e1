#pragma once
// Scrolls the main texture of an object's own material along one axis, only while it is drawn.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Renderer;
}

class UvAnimation : public eng::Component {
 public:
  eng::Handle<eng::Renderer> _renderer;
  float offset = 0;
  float speed = 1;        // texture widths per second
  bool vertical = false;  // scroll along v instead of u

  void Start() override;
  void OnWillRenderObject() override;
};
