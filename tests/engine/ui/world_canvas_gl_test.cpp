// A world-space canvas drawn in a real window (Xvfb in CI): depth-tested against the scene and
// under the screen-space interface.
#include "engine/render/components.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/graphic.h"
#include "support/window_fixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class WorldCanvasGlTest : public twk::test::WindowTest {
 protected:
  void Box(const char* name, Vec3 pos, Vec3 scale, Color c) {
    Object* o = rt->CreateObject(name);
    o->transform().setPosition(pos);
    o->transform().setLocalScale(scale);
    o->AddComponent<MeshFilter>()->sharedMesh = Primitive(PrimitiveType::Cube);
    auto m = std::make_shared<Material>("Unlit");
    m->setColor(c);
    o->AddComponent<MeshRenderer>()->setSharedMaterial(m);
  }
  RectTransform* Child(Object* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Object* o = rt->CreateObject(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->sizeDelta = size;
    r->SetAnchoredPosition(pos);
    return r;
  }
};

struct Rgb {
  int r, g, b;
};
Rgb At(const Texture& t, int x, int y) {
  const std::uint8_t* p = &t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4];
  return {p[0], p[1], p[2]};
}

TEST_F(WorldCanvasGlTest, WorldCanvasMeetsTheSceneInDepthAndSitsUnderTheOverlay) {
  Object* cam = rt->CreateObject("Main Camera");
  cam->setTag("MainCamera");
  auto* c = cam->AddComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  c->backgroundColor = Color::Black();
  Box("Wall Behind", {0, 0, 20}, {40, 40, 1}, Color::Blue());
  Box("Post In Front", {-1, 0, 5}, {1, 1, 1}, Color::Green());

  // 4 m x 2 m, 10 m ahead: about 62 x 31 pixels round the middle of the picture.
  Object* world = rt->CreateObject("World Canvas");
  auto* wc = world->AddComponent<Canvas>();
  wc->renderMode = Canvas::WorldSpace;
  world->transform().setPosition({0, 0, 10});
  world->transform().setLocalScale(Vec3(0.01f));
  world->GetComponent<RectTransform>()->SetSizeDelta({400, 200});
  Child(world, "Panel", {0.5f, 0.5f}, {0, 0}, {400, 200})->object().AddComponent<UIImage>()->color = Color::Red();

  Object* overlay = rt->CreateObject("Overlay");
  overlay->AddComponent<Canvas>()->sortingOrder = -5;
  // 40 canvas units at 320 x 180 are 10 pixels, in the middle.
  Child(overlay, "Dot", {0.5f, 0.5f}, {60, 0}, {40, 40})->object().AddComponent<UIImage>()->color = Color::Magenta();

  for (int i = 0; i < 3; ++i) rt->Tick(1.0f / 60.0f);
  ASSERT_TRUE(RenderSystem::Get()->drawing());
  TextureRef shot = RenderSystem::Get()->CaptureScreenshotAsTexture();
  ASSERT_EQ(shot->width, 320);

  const Rgb panel = At(*shot, 160 - 5, 90), post = At(*shot, 160 - 25, 90), wall = At(*shot, 160 + 60, 90),
            dot = At(*shot, 160 + 15, 90);
  EXPECT_GT(panel.r, 200);  // the panel over the wall behind it
  EXPECT_LT(panel.b, 40);
  EXPECT_GT(post.g, 200);  // the post in front hides the panel
  EXPECT_LT(post.r, 40);
  EXPECT_GT(wall.b, 200);  // beside the panel, the wall
  EXPECT_GT(dot.r, 200);   // the overlay over the panel
  EXPECT_GT(dot.b, 200);
}

}  // namespace
