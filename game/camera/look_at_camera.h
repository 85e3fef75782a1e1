#pragma once
// A billboard: whenever a camera is about to draw it, it turns to face the main camera.
#include "engine/core/component.h"

class LookAtCamera : public eng::Component {
 public:
  void OnWillRenderObject() override;
};
