#pragma once
// A constant upward force on its body (10 cancels the world's gravity for a body of mass 1).
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Rigidbody;
}

class ReverseGravity : public eng::Component {
 public:
  float force = 10;
  eng::Handle<eng::Rigidbody> body;

  void Start() override;
  void FixedUpdate() override;
};
