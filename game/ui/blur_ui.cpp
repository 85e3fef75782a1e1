#include "game/ui/blur_ui.h"

#include "engine/core/reflect.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "game/core/texture_scale.h"

TWK_COMPONENT(BlurUI) { t.field("material", &BlurUI::material); }

void BlurUI::OnEnable() {
  eng::RenderSystem* rs = eng::RenderSystem::Get();
  eng::TextureRef screen = rs ? rs->CaptureScreenshotAsTexture() : nullptr;
  if (!screen) screen = std::make_shared<eng::Texture>(eng::Screen::width(), eng::Screen::height());
  background_ = TextureScale::Point(*screen, screen->width / 10, screen->height / 10);
  background_->name = "BlurUI background";
  if (material) material->SetTexture("_BackgroundTex", background_);
}
