#pragma once
// A trailer aid: a red line over the picture from a start point (set with Space at the pointer)
// to the pointer, in screen fractions, to line up shots. Needs a material to draw with.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

class VirtualFX : public eng::Component {
 public:
  eng::MaterialRef material;
  eng::Vec2 lineStart{0.0f};  // fraction of the screen
  eng::Vec2 pointer{0.0f};    // pixels, recorded every frame
  static constexpr float kLineWidth = 2;  // pixels

  void Update() override;
  void LateUpdate() override;

 private:
  bool warned_ = false;
};
