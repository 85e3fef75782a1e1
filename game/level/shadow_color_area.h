#pragma once
// A zone that tints the scene's shadows while the bear is inside.
#include "engine/core/component.h"
#include "engine/math/math.h"

class ShadowColorArea : public eng::Component {
 public:
  eng::Color shadowColor{0.0f, 0.0f, 0.0f, 1.0f};
  eng::Color defaultColor{0.0f, 0.0f, 0.0f, 1.0f};

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};
