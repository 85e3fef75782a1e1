// Canvas scaling, rectangle placement, image fills and the draw list.
#include "support/ui_fixture.h"

#include <cmath>

using namespace eng;
using twk::test::UITest;

namespace {

// Checks canvas scaling, anchored rectangles, fill geometry and draw order against figures worked
// out by hand. Most tests start the runtime, make a canvas, set anchors and sizes, then run a
// frame so the layout is up to date before it is read. The fill test needs no frame, since it
// calls BuildGeometry directly and measures the result with Area and Centroid. MakeCanvas points
// the fixture's canvas member at the newest canvas, so settings for an earlier one must be made
// before the next call.
TEST_F(UITest, CanvasScalesAgainstTheReferenceResolution) {
  struct Case { int w, h; float scale; };
  // All four sizes are 16:9, so width and height give the same ratio: 1920 / 1280 and 1080 / 720
  // are both 1.5.
  const Case cases[] = {{1280, 720, 1.0f}, {2560, 1440, 2.0f}, {1920, 1080, 1.5f}, {640, 360, 0.5f}};
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::SetResolution(c.w, c.h, false);
    Start(true);
    Object* root = MakeCanvas();
    // A 200 x 100 panel in the top-right corner, 10 units in from both edges.
    RectTransform* r = Rect(root, "Panel", 0, 0, 200, 100);
    r->anchorMin = r->anchorMax = {1, 1};
    r->pivot = {1, 1};
    r->SetAnchoredPosition({-10, -10});
    Frames(1);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    EXPECT_EQ(root->GetComponent<RectTransform>()->size(), Vec2(c.w, c.h) / c.scale);
    // Corner 0 is the bottom left and corner 2 the top right. At scale 1.5 the 10 unit margin is
    // 15 pixels, so the panel's right edge is at 1905 and its left edge at 1920 - 315 = 1605.
    auto corners = r->GetWorldCorners();  // screen pixels
    EXPECT_NEAR(corners[2].x, c.w - 10 * c.scale, 1e-3f);
    EXPECT_NEAR(corners[2].y, c.h - 10 * c.scale, 1e-3f);
    EXPECT_NEAR(corners[0].x, c.w - 210 * c.scale, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.h - 110 * c.scale, 1e-3f);
  }
}

TEST_F(UITest, OtherAspectsBlendWidthAndHeight) {
  // The width ratio is 2 and the height ratio 1. A last argument of 0 takes the width, 1 the
  // height, and 0.5 their geometric mean, about 1.414 and not 1.5.
  EXPECT_FLOAT_EQ(Canvas::ScaleFor({2560, 720}, {1280, 720}, 0.0f), 2.0f);
  EXPECT_FLOAT_EQ(Canvas::ScaleFor({2560, 720}, {1280, 720}, 1.0f), 1.0f);
  EXPECT_NEAR(Canvas::ScaleFor({2560, 720}, {1280, 720}, 0.5f), std::sqrt(2.0f), 1e-5f);
}

TEST_F(UITest, StretchedAnchorsFollowTheParent) {
  Start(true);
  Object* root = MakeCanvas();
  RectTransform* bar = Rect(root, "Bar", 0, 0, 0, 0);
  bar->anchorMin = {0, 0};
  bar->anchorMax = {1, 0};
  bar->pivot = {0.5f, 0};
  bar->SetSizeDelta({-40, 60});  // 20 in from each side, 60 tall
  RectTransform* inner = Rect(&bar->object(), "Inner", 0, 0, 0, 0);
  // The bar runs from 20 to 1260, so its right half starts at 20 + 620 = 640.
  inner->anchorMin = {0.5f, 0};
  inner->anchorMax = {1, 1};
  inner->SetSizeDelta({0, 0});
  Frames(1);
  EXPECT_EQ(bar->size(), Vec2(1240, 60));
  // The type needs its namespace here because the fixture's Rect method hides the plain name.
  eng::Rect w = inner->worldRect();
  EXPECT_FLOAT_EQ(w.XMin(), 640);
  EXPECT_FLOAT_EQ(w.XMax(), 1260);
  EXPECT_FLOAT_EQ(w.YMax(), 60);
  Screen::SetResolution(2560, 1440, false);
  Frames(1);  // the layout follows a resize
  // The scale is now 2, and worldRect is in screen pixels: 1260 x 2.
  EXPECT_FLOAT_EQ(inner->worldRect().XMax(), 2520);
}

TEST_F(UITest, WorldSpaceCanvasIsPlacedByItsTransform) {
  Start(true);
  Object* root = MakeCanvas();
  canvas->renderMode = Canvas::WorldSpace;
  root->transform().setPosition({10, 5, 0});
  root->transform().setLocalScale({0.01f, 0.01f, 0.01f});
  root->GetComponent<RectTransform>()->SetSizeDelta({400, 200});
  RectTransform* r = Rect(root, "Label", 0, 0, 100, 100);
  // Anchored to the canvas's bottom left corner. At scale 0.01 the canvas is 4 x 2 world units
  // round (10, 5), so that corner is at (8, 4), and 50 units in makes (8.5, 4.5).
  r->anchorMin = r->anchorMax = {0, 0};
  r->SetAnchoredPosition({50, 50});
  Frames(1);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  Vec3 c = r->transform().position();
  EXPECT_NEAR(c.x, 10 - 2 + 0.5f, 1e-4f);
  EXPECT_NEAR(c.y, 5 - 1 + 0.5f, 1e-4f);
}

// Vertices come four to a quad, in order round its edge. The shoelace sum is made absolute per
// quad, so winding does not matter, and a quad with a doubled corner counts as a triangle. An
// empty list gives 0.
double Area(const std::vector<UIVertex>& tris) {
  double a = 0;
  for (std::size_t i = 0; i + 3 < tris.size(); i += 4) {
    double s = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      Vec2 p = tris[i + k].position, q = tris[i + (k + 1) % 4].position;
      s += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    a += std::fabs(s) * 0.5;
  }
  return a;
}
// A plain mean of the vertices, not weighted by area, so only its sign is used. The list must not
// be empty, as the sum is divided by its size.
Vec2 Centroid(const std::vector<UIVertex>& tris) {
  Vec2 s(0.0f);
  for (auto& v : tris) s += Vec2(v.position);
  return s / static_cast<float>(tris.size());
}

TEST_F(UITest, ImageFills) {
  Start(true);
  Object* root = MakeCanvas();
  RectTransform* r = Rect(root, "Fill", 0, 0, 100, 100);
  auto* img = r->object().AddComponent<UIImage>();
  img->type = UIImage::Filled;
  struct Case { int method, origin; bool cw; float amount; double area; int side; };  // side: sign of centroid x
  // The full square is 10000, so each area is the amount times that. A side of 0 skips the
  // centroid check, which the empty fill needs.
  const Case cases[] = {
      {UIImage::Horizontal, 0, true, 0.5f, 5000, -1},  {UIImage::Horizontal, 1, true, 0.25f, 2500, 1},
      {UIImage::Vertical, 0, true, 0.3f, 3000, 0},     {UIImage::Radial360, 0, true, 0.5f, 5000, -1},
      {UIImage::Radial360, 0, false, 0.5f, 5000, 1},   {UIImage::Radial360, 2, true, 0.25f, 2500, 1},
      {UIImage::Radial360, 2, true, 0.125f, 1250, 1},  {UIImage::Radial360, 2, false, 0.125f, 1250, -1},
      {UIImage::Radial360, 3, true, 1.0f, 10000, 0},   {UIImage::Radial360, 1, true, 0.0f, 0, 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(::testing::Message() << c.method << "/" << c.origin << "/" << c.cw << "/" << c.amount);
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.cw;
    img->fillAmount = c.amount;
    std::vector<UIVertex> tris;
    img->BuildGeometry(tris);
    EXPECT_NEAR(Area(tris), c.area, 1e-2);
    if (c.side != 0) {
      EXPECT_EQ(Centroid(tris).x > 0 ? 1 : -1, c.side);
    }
  }
}

TEST_F(UITest, DrawListOrdersCanvasesAndAppliesAlphaAndClip) {
  Start(true);
  Object* back = MakeCanvas("Back");
  // Set before the next MakeCanvas call, which moves canvas on to the front one.
  canvas->sortingOrder = 5;
  Canvas* backCanvas = canvas;
  Object* front = MakeCanvas("Front");
  canvas->sortingOrder = 1;
  UIImage* a = Rect(back, "A", 0, 0, 10, 10)->object().AddComponent<UIImage>();
  a->color = Color::Red();
  RectTransform* view = Rect(front, "View", 0, 0, 50, 50);
  view->object().AddComponent<RectMask2D>();
  view->object().AddComponent<CanvasGroup>()->alpha = 0.5f;
  UIImage* b = Rect(&view->object(), "B", 0, 0, 10, 10)->object().AddComponent<UIImage>();
  b->sprite = "ui/b.png";
  Frames(1);
  UIDrawList list = UI::BuildDrawList();
  ASSERT_EQ(list.batches.size(), 2u);
  // Lower sorting order first.
  EXPECT_EQ(list.batches[0].sprite, "ui/b.png");
  EXPECT_TRUE(list.batches[0].clipped);
  // The 50 x 50 view is centred on a 1280 x 720 screen: 640 - 25 and 360 - 25.
  EXPECT_EQ(list.batches[0].clip, eng::Rect(615, 335, 50, 50));
  // The image keeps its default colour, so the 0.5 comes from the group on its parent.
  EXPECT_FLOAT_EQ(list.batches[0].quads[0].color.a, 0.5f);
  EXPECT_EQ(list.batches[1].quads[0].color, Color::Red());
  // Here quads holds vertices, so four of them make one rectangle.
  EXPECT_EQ(list.batches[1].quads.size(), 4u);
  (void)backCanvas;
}

}  // namespace
