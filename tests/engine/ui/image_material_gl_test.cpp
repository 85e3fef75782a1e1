// An image's material picture drawn in a real window (Xvfb in CI), with and without blur.
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/graphic.h"
#include "support/window_fixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class ImageMaterialGlTest : public twk::test::WindowTest {
 protected:
};

int BlueAt(const Texture& t, int x, int y) { return t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4 + 2]; }

TEST_F(ImageMaterialGlTest, BackgroundPictureIsDrawnAndBlurredByItsMaterial) {
  // 8 x 2 texels, red left half, blue right half: 40 pixels a texel across the screen.
  auto picture = std::make_shared<Texture>(8, 2);
  picture->repeat = false;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) picture->SetPixel(x, y, x < 4 ? Color::Red() : Color::Blue());
  picture->MarkChanged();

  Object* root = rt->CreateObject("Canvas");
  root->AddComponent<Canvas>();
  auto half = [&](const char* name, float y, float blur) {
    Object* o = rt->CreateObject(name, root);
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = Vec2(0, y);
    r->anchorMax = Vec2(1, y + 0.5f);
    r->sizeDelta = Vec2(0);
    auto m = std::make_shared<Material>("Unlit");
    m->SetTexture("_BackgroundTex", picture);
    m->SetFloat("_BlurSize", blur);
    o->AddComponent<UIImage>()->sharedMaterial = m;
  };
  half("Sharp", 0, 0);
  half("Blurred", 0.5f, 4);

  for (int i = 0; i < 3; ++i) rt->Tick(1.0f / 60.0f);
  ASSERT_TRUE(RenderSystem::Get()->drawing());
  TextureRef shot = RenderSystem::Get()->CaptureScreenshotAsTexture();
  ASSERT_EQ(shot->width, 320);
  // Screenshot rows run top first: row 45 is the blurred half, row 135 the sharp one.
  EXPECT_LT(BlueAt(*shot, 100, 135), 10) << "inside the red half, unblurred";
  EXPECT_GT(BlueAt(*shot, 100, 45), 50) << "the blur reaches the blue half";
  EXPECT_GT(BlueAt(*shot, 300, 135), 200);
  EXPECT_GT(BlueAt(*shot, 300, 45), 150);
}

}  // namespace
