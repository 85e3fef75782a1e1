/*
 * Checks the flat strip that a LineRenderer builds towards a given camera. Most tests set points
 * and widths on one line, call BuildGeometry with a fixed camera and inspect the mesh, where point
 * i owns vertices 2i and 2i + 1. Others cover bounds and visibility through running frames, access
 * to points by index, and a line read from scene data.
 */
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_system.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class LineTest : public twk::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // The runtime must be started before an object can be created in it.
    Start(true);
    line = rt->CreateObject("Line")->AddComponent<LineRenderer>();
  }
  // Strip width at point i: the distance between its two vertices.
  static float Width(const Mesh& m, int i) { return glm::length(m.vertices[2 * i + 1] - m.vertices[2 * i]); }
  LineRenderer* line = nullptr;
  const Vec3 camPos{0, 0, -10};
  const Quat camRot{1, 0, 0, 0};
};

TEST_F(LineTest, VertexCounts) {
  struct Case {
    int points;
    bool loop;
    std::size_t vertices, triangles;  // triangle indices
  };
  // An open line of n points has 2n vertices and 6(n - 1) indices: 5 points give 10 and 24. A loop
  // repeats the first point to close the strip, so it has 2(n + 1) vertices and 6n indices: 5
  // points give 12 and 30.
  const Case cases[] = {
      {0, false, 0, 0}, {1, false, 0, 0}, {2, false, 4, 6}, {5, false, 10, 24},
      {2, true, 4, 6},  // two points make no loop
      {3, true, 8, 18}, {5, true, 12, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " points, loop " << c.loop);
    line->positions.clear();
    // Points on a unit circle. The largest angle, 4 * 1.3 = 5.2, is below a full turn, so no two
    // coincide.
    for (int i = 0; i < c.points; ++i) line->positions.push_back({std::cos(i * 1.3f), std::sin(i * 1.3f), 0});
    line->loop = c.loop;
    Mesh m;
    EXPECT_EQ(line->BuildGeometry(camPos, camRot, m), c.vertices > 0);
    EXPECT_EQ(m.vertices.size(), c.vertices);
    EXPECT_EQ(m.colors.size(), c.vertices);
    EXPECT_EQ(m.triangles.size(), c.triangles);
    EXPECT_TRUE(m.Valid());
  }
}

TEST_F(LineTest, WidthsAndColoursFollowTheDistanceAlongTheLine) {
  // Uneven spacing: the middle point sits a quarter of the way along.
  line->positions = {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}};
  line->startWidth = 1.0f;
  line->endWidth = 0.2f;
  line->startColor = Color(1, 0, 0, 1);
  line->endColor = Color(0, 0, 1, 0);
  Mesh m;
  ASSERT_TRUE(line->BuildGeometry(camPos, camRot, m));
  EXPECT_NEAR(Width(m, 0), 1.0f, 1e-5f);
  // The line is 4 long and this point lies at 1, so t = 0.25 and the width is 1 - 0.25 * 0.8 =
  // 0.8. Going by index would give t = 0.5 and 0.6.
  EXPECT_NEAR(Width(m, 1), 0.8f, 1e-5f);
  EXPECT_NEAR(Width(m, 2), 0.2f, 1e-5f);
  // Colour 2 belongs to the first vertex of the middle point: red and alpha both fall from 1 to 0
  // and stand at 0.75 there.
  EXPECT_NEAR(m.colors[2].r, 0.75f, 1e-5f);
  EXPECT_NEAR(m.colors[2].a, 0.75f, 1e-5f);
  // Camera-facing: the strip lies across the line and across the view.
  for (int i = 0; i < 3; ++i) {
    // The line runs along x and the view along z, which leaves y for the width.
    const Vec3 side = m.vertices[2 * i + 1] - m.vertices[2 * i];
    EXPECT_NEAR(side.x, 0.0f, 1e-5f);
    EXPECT_NEAR(side.z, 0.0f, 1e-5f);
  }

  // A curve and a gradient with keys take over.
  line->widthCurve = Curve::Linear(0, 2, 1, 0);
  line->colorGradient.SetKeys({{Color(0, 1, 0, 1), 0}}, {});
  Mesh c;
  ASSERT_TRUE(line->BuildGeometry(camPos, camRot, c));
  EXPECT_NEAR(Width(c, 0), 2.0f, 1e-4f);
  EXPECT_NEAR(Width(c, 1), 1.5f, 1e-4f);
  EXPECT_NEAR(Width(c, 2), 0.0f, 1e-4f);
  // Vertex 4 is at the far end, where endColor has alpha 0. Without alpha keys the gradient gives
  // alpha 1.
  EXPECT_EQ(c.colors[4], Color(0, 1, 0, 1));
}

TEST_F(LineTest, LocalSpaceMovesWithTheObjectAndBoundsHoldTheStrip) {
  line->positions = {{0, 0, 0}, {0, 2, 0}};
  line->startWidth = line->endWidth = 0.5f;
  line->useWorldSpace = false;
  line->transform().setPosition({3, 0, 0});
  Mesh m;
  ASSERT_TRUE(line->BuildGeometry(camPos, camRot, m));
  // The mean of a point's two vertices is the point itself: local x = 0 plus the object's 3.
  EXPECT_NEAR((m.vertices[0] + m.vertices[1]).x * 0.5f, 3.0f, 1e-5f);
  EXPECT_NEAR((m.vertices[2] + m.vertices[3]).y * 0.5f, 2.0f, 1e-5f);
  const Bounds b = line->bounds();
  // The bounds are asked for without a camera, yet they must hold the strip, whose edges lie half
  // a width (0.25) to each side of the line.
  for (const Vec3& v : m.vertices) EXPECT_LE(b.SqrDistance(v), 1e-6f);

  // Seen by a camera looking at it, headless.
  Object* cam = rt->CreateObject("Cam");
  cam->transform().setPosition(camPos);
  cam->AddComponent<Camera>();
  // Visibility is worked out during a frame, so one has to run before each check.
  Frames(1);
  EXPECT_TRUE(line->isVisible());
  // z = -50 lies behind the camera, which stands at z = -10 and looks towards the origin.
  line->transform().setPosition({0, 0, -50});
  Frames(1);
  EXPECT_FALSE(line->isVisible());
}

TEST_F(LineTest, DegenerateLinesStayFinite) {
  // Repeated points, and a line pointing straight at the camera.
  line->positions = {{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {0, 0, 5}};
  Mesh m;
  ASSERT_TRUE(line->BuildGeometry(camPos, camRot, m));
  // Repeated points have no direction, and a line along the view has no sideways one. Normalising
  // such a zero vector would give NaN.
  for (const Vec3& v : m.vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  // No width is set here, so 0.1 is the default. All four points stay in the strip, repeated ones
  // included.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(Width(m, i), 0.1f, 1e-5f);
}

TEST_F(LineTest, PositionsByIndex) {
  twk::test::LogCapture log;
  line->setPositionCount(2);
  line->SetPosition(1, {1, 2, 3});
  EXPECT_EQ(line->GetPosition(1), Vec3(1, 2, 3));
  // With two points the valid indices are 0 and 1. Writing to 2 must neither add a point nor pass
  // silently, and reading outside the range gives the zero vector.
  line->SetPosition(2, {9, 9, 9});
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(-1), Vec3(0.0f));
  EXPECT_TRUE(log.Contains("out of range"));
}

TEST_F(LineTest, SceneData) {
  assets.Write("scenes/rope.json", R"({"objects": [{"name": "Rope", "components": [
    {"type": "LineRenderer", "positions": [[0, 0, 0], [0, -3, 0]], "useWorldSpace": false, "loop": false,
     "startWidth": 0.2, "endWidth": 0.1, "startColor": "#806040",
     "colorGradient": {"colorKeys": [[0, "#ff0000"], [1, "#0000ff"]], "alphaKeys": []}}]}]})");
  rt->LoadSceneNow("rope");
  auto* lr = rt->Find("Rope")->GetComponent<LineRenderer>();
  ASSERT_NE(lr, nullptr);
  EXPECT_EQ(lr->positionCount(), 2);
  EXPECT_FALSE(lr->useWorldSpace);
  EXPECT_FLOAT_EQ(lr->startWidth, 0.2f);
  // The gradient's last key wins over "startColor", and the empty list of alpha keys leaves alpha
  // at 1.
  EXPECT_EQ(lr->ColorAt(1.0f), Color(0, 0, 1, 1));
  // The data names no material, so the line falls back to one with this shader.
  EXPECT_EQ(lr->material()->shader, "Particles");
}

}  // namespace
