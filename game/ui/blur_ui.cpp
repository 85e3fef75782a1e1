#include "game/ui/blur_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/graphic.h"
#include "game/core/texture_scale.h"

#include <algorithm>

TWK_COMPONENT(BlurUI) {}

void BlurUI::OnEnable() {
  eng::RenderSystem* rs = eng::RenderSystem::Get();
  eng::TextureRef screen = rs ? rs->CaptureScreenshotAsTexture() : nullptr;
  if (!screen) screen = std::make_shared<eng::Texture>(eng::Screen::width(), eng::Screen::height());
  // A tenth of each side, at least one pixel: a screen under 10 pixels must not give an empty
  // picture.
  background_ = TextureScale::Point(*screen, std::max(1, screen->width / 10), std::max(1, screen->height / 10));
  background_->name = "BlurUI background";
  background_->repeat = false;  // the blur's outer taps must not wrap round to the other edge
  auto* image = object().GetComponent<eng::UIImage>();
  if (!image) {
    eng::log::Warn("BlurUI on '{}' has no Image to show the background on", object().name());
    return;
  }
  // The image's own copy: menus sharing one material each keep the picture they captured.
  if (!image->sharedMaterial) image->setMaterial(std::make_shared<eng::Material>("Unlit"));
  image->material()->SetTexture("_BackgroundTex", background_);
}
