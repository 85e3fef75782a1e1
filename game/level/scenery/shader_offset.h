#pragma once
// Slides a shared material's "_OffsetVector" with game time (flowing water, scrolling belts): every
// object sharing the material moves with it. Disabled, it puts the offset back to zero.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

class ShaderOffset : public eng::Component {
 public:
  float speed = 0.1f;          // offset units per second, times factor
  eng::Vec4 factor{0.0f};      // direction and scale of the slide
  eng::MaterialRef mat;        // the renderer's shared material
  eng::Vec4 offset{0.0f};

  void Start() override;
  void Update() override;
  void OnDisable() override;
};
