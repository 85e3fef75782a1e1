// Draws a small greybox scene in a real window (Xvfb in CI) and checks the picture.
#include "engine/core/runtime.h"
#include "engine/render/components.h"
#include "engine/render/draw2d.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "support/window_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace eng;

namespace {

class GlRenderTest : public twk::test::WindowTest {
 protected:
  // Every call makes a new material, even for equal colours, which the batching test relies on.
  // The cube and sphere are one unit across, so the scale is the size in metres: the floor at y =
  // -0.5 with height 1 has its top at y = 0.
  Object* Prim(const char* name, PrimitiveType t, Vec3 pos, Vec3 scale, Color c) {
    Object* o = rt->CreateObject(name);
    o->transform().setPosition(pos);
    o->transform().setLocalScale(scale);
    o->AddComponent<MeshFilter>()->sharedMesh = Primitive(t);
    auto m = std::make_shared<Material>();
    m->setColor(c);
    o->AddComponent<MeshRenderer>()->setSharedMaterial(m);
    return o;
  }
};

struct Rgb {
  int r, g, b;
};
// Reads a pixel from tightly packed RGBA rows and drops the alpha. In a picture 320 wide, (160, 8)
// starts at byte (8 * 320 + 160) * 4 = 10880. The position must lie inside the picture.
Rgb At(const Texture& t, int x, int y) {
  const std::uint8_t* p = &t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4];
  return {p[0], p[1], p[2]};
}

TEST_F(GlRenderTest, GreyboxSceneHasItsColoursWhereTheyBelong) {
  Object* sun = rt->CreateObject("Sun");
  sun->transform().setRotation(Euler(50, -30, 0));
  auto* light = sun->AddComponent<Light>();
  light->shadows = LightShadows::Soft;
  Prim("Floor", PrimitiveType::Cube, {0, -0.5f, 0}, {40, 1, 40}, Color(0.2f, 0.7f, 0.25f));
  Prim("Red", PrimitiveType::Cube, {-2.2f, 1, 6}, {2, 2, 2}, Color(0.9f, 0.15f, 0.1f));
  Prim("Blue", PrimitiveType::Sphere, {2.2f, 1, 6}, {2, 2, 2}, Color(0.1f, 0.2f, 0.9f));
  Object* c = rt->CreateObject("Main Camera");
  c->setTag("MainCamera");
  c->transform().setPosition({0, 1.5f, 0});
  c->AddComponent<Camera>();
  for (int i = 0; i < 2; ++i) rt->Tick(1.0f / 60.0f);
  // Queued just before the last tick, because that tick draws the picture captured below.
  Draw2D::Quad(Rect(0, 0, 20, 20), Color::Magenta());  // a 2D quad in the bottom-left corner
  rt->Tick(1.0f / 60.0f);
  ASSERT_TRUE(RenderSystem::Get()->drawing());

  TextureRef shot = RenderSystem::Get()->CaptureScreenshotAsTexture();
  ASSERT_EQ(shot->width, 320);
  ASSERT_EQ(shot->height, 180);
  // Rows are top first: y = 10 is near the top of the picture.
  Rgb sky = At(*shot, 160, 8), red = At(*shot, 100, 80), blue = At(*shot, 220, 80), floor = At(*shot, 160, 170),
      quad = At(*shot, 5, 175);
  // At 6 m one metre covers about 26 pixels, so the cube is centred near x = 160 - 57 = 103 and
  // the sphere near 217. Light and shadow change the brightness, so the checks compare channels
  // with a margin and do not expect exact colours.
  EXPECT_GT(sky.b, sky.r) << "sky";
  EXPECT_GT(sky.b, 150) << "sky";
  EXPECT_GT(red.r, red.g + 60) << "red cube";
  EXPECT_GT(blue.b, blue.r + 60) << "blue sphere";
  EXPECT_GT(floor.g, floor.r + 40) << "floor";
  // The quad's y runs up from the bottom while picture rows run down: row 175 of 180 is 5 pixels
  // above the bottom edge, inside the 20-pixel quad.
  EXPECT_GT(quad.r, 200);
  EXPECT_GT(quad.b, 200);
  EXPECT_LT(quad.g, 60);

  const auto png = (data.path() / "shot.png").string();
  ASSERT_TRUE(RenderSystem::Get()->Screenshot(png));
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

TEST_F(GlRenderTest, FullScreenPassTintsThePicture) {
  Object* c = rt->CreateObject("Main Camera");
  c->setTag("MainCamera");
  auto* cam = c->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  // Over pure white the result is the tint itself: 0.2, 0.4 and 1.0 times 255 give 51, 102 and
  // 255.
  cam->backgroundColor = Color(1, 1, 1);
  Object* f = rt->CreateObject("Filter");
  auto* pass = f->AddComponent<FullScreenPass>();
  pass->passMaterial = std::make_shared<Material>("FullScreen");
  pass->passMaterial->setColor(Color(0.2f, 0.4f, 1.0f, 1.0f));
  rt->Tick(1.0f / 60.0f);
  // The captured texture is a temporary that lives to the end of this statement. That is enough,
  // as At returns the channels by value.
  Rgb p = At(*RenderSystem::Get()->CaptureScreenshotAsTexture(), 160, 90);
  EXPECT_NEAR(p.r, 51, 3);
  EXPECT_NEAR(p.g, 102, 3);
  EXPECT_NEAR(p.b, 255, 3);
  f->SetActive(false);
  rt->Tick(1.0f / 60.0f);
  p = At(*RenderSystem::Get()->CaptureScreenshotAsTexture(), 160, 90);
  // With the filter's object inactive, the next frame must show the plain white again, so red goes
  // from 51 back to 255.
  EXPECT_EQ(p.r, 255);
}

TEST_F(GlRenderTest, CopiesOfOneLookDrawAsOneBatchYetEachCopyShowsInItsOwnColour) {
  Object* c = rt->CreateObject("Main Camera");
  c->setTag("MainCamera");
  auto* cam = c->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color::Black();
  // A row of 8 cubes 6 m ahead, each with its own material of one red, but the third blue.
  for (int i = 0; i < 8; ++i)
    Prim("Cube", PrimitiveType::Cube, {-3.5f + static_cast<float>(i), 0, 6}, {0.6f, 0.6f, 0.6f},
         i == 2 ? Color(0.1f, 0.2f, 0.9f) : Color(0.9f, 0.15f, 0.1f));
  rt->Tick(1.0f / 60.0f);
  // Taken right after the tick and before the capture, so it counts the frame alone.
  const int calls = RenderSystem::Get()->stats().drawCalls;
  // Eight separate draws would give 8. The blue cube is third in the row, so the reds on both
  // sides of it must still end up together, although each has a material object of its own.
  EXPECT_LE(calls, 2) << "seven red copies and a blue one";
  TextureRef shot = RenderSystem::Get()->CaptureScreenshotAsTexture();
  // x = 1 m at 6 m is 1 / (6 tan 30 deg) of the half height: 26 pixels apart, centred on 160.
  for (int i = 0; i < 8; ++i) {
    // For i = 0 the offset is -3.5 * 90 / 3.4641 = -90.9, so x is 69; for i = 7 it is 251. A cube
    // 0.6 m wide covers about 15 pixels, so rounding cannot miss it.
    const int x = 160 + static_cast<int>(std::lround((-3.5f + static_cast<float>(i)) * 90.0f / (6.0f * 0.57735f)));
    const Rgb p = At(*shot, x, 90);
    if (i == 2) {
      EXPECT_GT(p.b, p.r + 60) << "cube " << i;
    } else {
      EXPECT_GT(p.r, p.b + 60) << "cube " << i;
    }
  }
}

TEST_F(GlRenderTest, TransparentItemsBlendOverTheSkyNotOverAnEmptyPicture) {
  Object* c = rt->CreateObject("Main Camera");
  c->setTag("MainCamera");
  c->AddComponent<Camera>();  // the sky behind
  Object* glass = Prim("Glass", PrimitiveType::Cube, {0, 0, 4}, {3, 3, 0.2f}, Color(1, 0, 0, 0.5f));
  MaterialRef m = glass->GetComponent<MeshRenderer>()->sharedMaterial();
  // Prim sets a colour and leaves the blending to the caller. 3000 is the queue that a transparent
  // material read from data gets as well.
  m->blend = BlendMode::Transparent;
  m->renderQueue = 3000;
  rt->Tick(1.0f / 60.0f);
  const Rgb p = At(*RenderSystem::Get()->CaptureScreenshotAsTexture(), 160, 90);
  EXPECT_GT(p.r, 110) << "half the red";
  // The red glass has no blue of its own, so blue here must come from the sky. Blended over an
  // empty picture, the pixel would have almost none.
  EXPECT_GT(p.b, 60) << "half the sky";
}

TEST_F(GlRenderTest, APostBehindTheCameraStillShadowsTheFloorInFrontOfIt) {
  Object* sun = rt->CreateObject("Sun");
  sun->transform().setRotation(Euler(30, 0, 0));  // from behind the camera, 30 degrees down
  sun->AddComponent<Light>()->shadows = LightShadows::Hard;
  Prim("Floor", PrimitiveType::Cube, {0, -0.5f, 0}, {60, 1, 60}, Color(0.8f, 0.8f, 0.8f));
  // 8 m tall, 6 m behind the camera and well out of its view: its shadow is a strip along the
  // floor to about 8 m ahead.
  Object* wall = Prim("Post", PrimitiveType::Cube, {0, 4, -6}, {1, 8, 0.5f}, Color(0.5f, 0.5f, 0.5f));
  Object* c = rt->CreateObject("Main Camera");
  c->setTag("MainCamera");
  c->transform().setPosition({0, 1.5f, 0});
  c->AddComponent<Camera>();
  rt->Tick(1.0f / 60.0f);
  // Row 170 is 80 rows below the centre, a slope of 80 / 90 * 0.577 = 0.51, so from 1.5 m up it
  // meets the floor about 2.9 m ahead. The shadow is 8 / tan 30 = 13.9 m long from z = -6 and ends
  // near z = 7.9, well past that spot.
  const Rgb shaded = At(*RenderSystem::Get()->CaptureScreenshotAsTexture(), 160, 170);
  // The post stays in the scene and just stops casting, so the difference between the two pictures
  // is its shadow alone.
  wall->GetComponent<MeshRenderer>()->castShadows = false;
  rt->Tick(1.0f / 60.0f);
  const Rgb lit = At(*RenderSystem::Get()->CaptureScreenshotAsTexture(), 160, 170);
  EXPECT_LT(shaded.r + 40, lit.r) << "the floor at the bottom of the picture lies in the post's shadow";
}

}  // namespace
