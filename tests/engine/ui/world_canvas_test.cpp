// World-space canvases: geometry handed to the 3D pass, ordering against screen-space canvases,
// and pointer hits through the main camera's ray.
#include "engine/render/components.h"
#include "engine/render/draw2d.h"
#include "engine/render/draw_world.h"
#include "engine/ui/text.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class WorldCanvasTest : public twk::test::UITest {
 protected:
  // The main camera at the origin looking along +z; a 400 x 200 canvas 10 m ahead at 1 cm a unit.
  Object* Make(Vec3 at = {0, 0, 10}, Vec3 euler = {0, 0, 0}) {
    Start(true);
    Object* cam = rt->CreateObject("Main Camera");
    cam->setTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    return WorldCanvas("World", at, euler);
  }
  Object* WorldCanvas(const std::string& name, Vec3 at, Vec3 euler) {
    Object* root = MakeCanvas(name);
    canvas->renderMode = Canvas::WorldSpace;
    root->transform().setPosition(at);
    root->transform().setEulerAngles(euler);
    root->transform().setLocalScale(Vec3(0.01f));
    root->GetComponent<RectTransform>()->SetSizeDelta({400, 200});
    return root;
  }
  Vec2 ScreenOf(const RectTransform* r) {
    auto c = r->GetWorldCorners();
    return Vec2(camera->WorldToScreenPoint((c[0] + c[2]) * 0.5f));
  }
  void Click(Vec2 p) {
    QueuePointer("down", p.x, p.y);
    Frames(1);
    QueuePointer("up", p.x, p.y);
    Frames(1);
  }
  Camera* camera = nullptr;
};

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(WorldCanvasTest, QuadsSitOnTheWorldCornersOfTurnedCanvases) {
  // Turned a quarter about y: canvas x runs along world -z.
  Object* root = Make({2, 1, 10}, {0, 90, 0});
  RectTransform* r = Rect(root, "Image", 100, 50, 40, 20);
  r->object().AddComponent<UIImage>()->color = Color::Red();
  Frames(1);
  auto corners = r->GetWorldCorners();
  ExpectNear(corners[0], {2, 1 + 0.4f, 10 - 0.8f});  // bottom-left: (80, 40) canvas units
  ExpectNear(corners[2], {2, 1 + 0.6f, 10 - 1.2f});  // top-right: (120, 60)

  UIDrawList list = UI::BuildDrawList();
  ASSERT_EQ(list.batches.size(), 1u);
  ASSERT_TRUE(list.batches[0].worldSpace);
  EXPECT_FALSE(list.batches[0].clipped);
  ASSERT_EQ(list.batches[0].quads.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) ExpectNear(list.batches[0].quads[k].position, corners[k]);

  // The renderer's 3D list gets the same corners, under the canvas's centre and layer.
  root->setLayer(5);
  Draw2D::Clear();
  DrawWorld::Clear();
  UI::SubmitToRenderer();
  EXPECT_TRUE(Draw2D::Quads().empty());
  ASSERT_EQ(DrawWorld::Canvases().size(), 1u);
  const WorldCanvasDraw& wc = DrawWorld::Canvases()[0];
  ExpectNear(wc.center, {2, 1, 10});
  EXPECT_EQ(wc.layer, 5);
  ASSERT_EQ(wc.quads.size(), 1u);
  for (std::size_t k = 0; k < 4; ++k) ExpectNear(wc.quads[0].corners[k], corners[k]);
  EXPECT_EQ(wc.quads[0].colors[2], Color::Red());
  EXPECT_EQ(wc.quads[0].texture, nullptr);
}

TEST_F(WorldCanvasTest, TextUsesTheFontAtlasAndEachCanvasIsItsOwnItem) {
  Object* a = Make();
  Text* t = Rect(a, "Label", 0, 0, 300, 80)->object().AddComponent<Text>();
  t->SetText("Go");
  // A second world canvas with the same kind of graphic must not merge into the first.
  Object* b = WorldCanvas("Far", {0, 0, 20}, {0, 0, 0});
  Text* u = Rect(b, "Label", 0, 0, 300, 80)->object().AddComponent<Text>();
  u->SetText("Go");
  Frames(1);
  DrawWorld::Clear();
  UI::SubmitToRenderer();
  ASSERT_EQ(DrawWorld::Canvases().size(), 2u);
  for (const WorldCanvasDraw& wc : DrawWorld::Canvases()) {
    ASSERT_EQ(wc.quads.size(), 2u);
    ASSERT_NE(wc.quads[0].texture, nullptr);
    EXPECT_EQ(wc.quads[0].texture, FontAtlasTexture(t->fontAtlas()));
    EXPECT_EQ(wc.quads[0].texture->format, TextureFormat::R8);
  }
  EXPECT_NEAR(DrawWorld::Canvases()[0].center.z + DrawWorld::Canvases()[1].center.z, 30, 1e-4f);
  // The glyphs lie on their canvas's plane.
  for (const WorldCanvasDraw& wc : DrawWorld::Canvases())
    for (const WorldQuad& q : wc.quads)
      for (const Vec3& p : q.corners) EXPECT_NEAR(p.z, wc.center.z, 1e-4f);
}

TEST_F(WorldCanvasTest, ScreenSpaceCanvasesDrawAndHitOverWorldSpaceOnes) {
  Object* world = Make();
  Button* wb = Widget<Button>(world, "World Button", 0, 0, 200, 100);
  int worldClicks = 0, overlayClicks = 0;
  wb->onClick.AddListener([&] { ++worldClicks; });
  Object* overlay = MakeCanvas("Overlay");
  canvas->sortingOrder = -10;  // a low sorting order still draws over the scene
  MakeEventSystem();
  Button* ob = Widget<Button>(overlay, "Overlay Button", -300, 0, 100, 100);
  ob->onClick.AddListener([&] { ++overlayClicks; });
  Frames(1);

  UIDrawList list = UI::BuildDrawList();
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_TRUE(list.batches[0].worldSpace);
  EXPECT_FALSE(list.batches[1].worldSpace);
  Draw2D::Clear();
  DrawWorld::Clear();
  UI::SubmitToRenderer();
  EXPECT_EQ(Draw2D::Quads().size(), 1u);
  ASSERT_EQ(DrawWorld::Canvases().size(), 1u);
  EXPECT_EQ(DrawWorld::Canvases()[0].quads.size(), 1u);

  // The world button fills the middle of the screen; slide the overlay button over it.
  const Vec2 mid = ScreenOf(wb->GetComponent<RectTransform>());
  EXPECT_NEAR(mid.x, 640, 1e-2f);
  EXPECT_NEAR(mid.y, 360, 1e-2f);
  auto hits = UI::Raycast(mid);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(&hits[0]->object(), &wb->object());
  ob->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
  hits = UI::Raycast(mid);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(&hits[0]->object(), &ob->object());
  EXPECT_EQ(&hits[1]->object(), &wb->object());
  Click(mid);
  EXPECT_EQ(overlayClicks, 1);
  EXPECT_EQ(worldClicks, 0);
}

TEST_F(WorldCanvasTest, RayClicksTheNearestCanvasFacingTheCamera) {
  Object* root = Make({1, 0.5f, 10}, {0, 30, 0});
  MakeEventSystem();
  Button* b = Widget<Button>(root, "Button", -100, 50, 100, 50);
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Frames(1);
  const Vec2 at = ScreenOf(b->GetComponent<RectTransform>());
  Click(at);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Selected(), &b->object());
  Click(at + Vec2(200, 0));  // beside the button: nothing, and the selection goes
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Selected(), nullptr);

  // A nearer canvas in front takes the hit; its image then sits first.
  Object* front = WorldCanvas("Front", {0, 0, 5}, {0, 0, 0});
  UIImage* cover = Rect(front, "Cover", 0, 0, 400, 200)->object().AddComponent<UIImage>();
  Frames(1);
  auto hits = UI::Raycast(at);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], cover);
  EXPECT_EQ(&hits[1]->object(), &b->object());
  Click(at);
  EXPECT_EQ(clicks, 1);
  front->SetActive(false);

  // Turned away from the camera, the button is seen from behind and takes no hits.
  root->transform().setEulerAngles({0, 180, 0});
  Frames(1);
  Click(ScreenOf(b->GetComponent<RectTransform>()));
  EXPECT_EQ(clicks, 1);
  // Without a main camera there is no ray.
  root->transform().setEulerAngles({0, 0, 0});
  Frames(1);
  const Vec2 again = ScreenOf(b->GetComponent<RectTransform>());
  EXPECT_EQ(UI::Raycast(again).size(), 1u);
  camera->object().setTag("Untagged");
  EXPECT_TRUE(UI::Raycast(again).empty());
}

TEST_F(WorldCanvasTest, MasksCutQuadsAndHitsInTheirOwnPlane) {
  Object* root = Make({0, 0, 10}, {0, 45, 0});
  RectTransform* view = Rect(root, "View", 0, 0, 100, 100);
  view->object().AddComponent<RectMask2D>();
  // Half of the image hangs out to the right of the mask.
  RectTransform* r = Rect(&view->object(), "Image", 50, 0, 100, 40);
  r->object().AddComponent<UIImage>();
  Frames(1);
  UIDrawList list = UI::BuildDrawList();
  ASSERT_EQ(list.batches.size(), 1u);
  const auto& q = list.batches[0].quads;
  ASSERT_EQ(q.size(), 4u);
  auto corners = r->GetWorldCorners();
  ExpectNear(q[0].position, corners[0]);
  ExpectNear(q[1].position, corners[1]);
  ExpectNear(q[2].position, (corners[1] + corners[2]) * 0.5f);
  ExpectNear(q[3].position, (corners[0] + corners[3]) * 0.5f);
  EXPECT_NEAR(q[2].uv.x, 0.5f, 1e-4f);
  EXPECT_NEAR(q[2].uv.y, 1.0f, 1e-4f);
  // Wholly outside: nothing drawn.
  r->SetAnchoredPosition({200, 0});
  EXPECT_TRUE(UI::BuildDrawList().batches.empty());

  r->SetAnchoredPosition({50, 0});
  auto inside = r->GetWorldCorners();
  const Vec3 in = inside[0] + (inside[2] - inside[0]) * 0.25f;  // in the kept half
  const Vec3 out = inside[0] + (inside[2] - inside[0]) * 0.75f;  // in the cut half
  ASSERT_EQ(UI::Raycast(Vec2(camera->WorldToScreenPoint(in))).size(), 1u);
  EXPECT_TRUE(UI::Raycast(Vec2(camera->WorldToScreenPoint(out))).empty());
}

TEST_F(WorldCanvasTest, SliderFollowsThePointerAcrossItsPlane) {
  Object* root = Make({0, 0, 10}, {0, -40, 0});
  MakeEventSystem();
  Slider* s = Widget<Slider>(root, "Slider", 0, 0, 400, 40);
  RectTransform* area = Rect(&s->object(), "Fill Area", 0, 0, 400, 40);
  RectTransform* fill = Rect(&area->object(), "Fill", 0, 0, 0, 0);
  s->fillRect = fill;
  Frames(1);
  auto c = area->GetWorldCorners();
  const Vec3 quarter = c[0] + (c[3] - c[0]) * 0.25f + (c[1] - c[0]) * 0.5f;
  const Vec2 p(camera->WorldToScreenPoint(quarter));
  QueuePointer("down", p.x, p.y);
  Frames(1);
  EXPECT_NEAR(s->value, 0.25f, 1e-3f);
  const Vec2 q(camera->WorldToScreenPoint(c[0] + (c[3] - c[0]) * 0.75f + (c[1] - c[0]) * 0.5f));
  QueuePointer("drag", q.x, q.y);
  Frames(1);
  EXPECT_NEAR(s->value, 0.75f, 1e-3f);
  QueuePointer("up", q.x, q.y);
  Frames(1);
}

}  // namespace
