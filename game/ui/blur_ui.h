#pragma once
// A menu background showing a blurred, low-resolution picture of the screen behind it: each time
// it is enabled it reads the screen once, keeps a tenth of each dimension (nearest point, on
// worker threads) and sets it as "_BackgroundTex" of its image's own material, which the image
// then draws (blurred by the material's "_BlurSize", and by the linear filtering of the small
// picture stretched back over the screen).
#include "engine/core/component.h"
#include "engine/render/texture.h"

class BlurUI : public eng::Component {
 public:
  void OnEnable() override;

  const eng::TextureRef& backgroundTexture() const { return background_; }

 private:
  eng::TextureRef background_;
};
