#pragma once
// A menu background showing a blurred, low-resolution picture of the screen behind it: each time
// it is enabled it reads the screen once, keeps a tenth of each dimension (nearest point, on
// worker threads) and sets it as "_BackgroundTex" of its material, whose shader blurs it.
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

class BlurUI : public eng::Component {
 public:
  // The background's material (scene content, with the blurring shader).
  eng::MaterialRef material;

  void OnEnable() override;

  const eng::TextureRef& backgroundTexture() const { return background_; }

 private:
  eng::TextureRef background_;
};
