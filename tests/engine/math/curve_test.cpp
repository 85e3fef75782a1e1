#include "engine/math/curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

TEST(Curve, EvaluatesAtBetweenAndOutsideKeys) {
  Curve c({{0, 0, 0, 0}, {1, 10, 0, 0}, {3, 4, 0, 0}});
  struct Case {
    float t, value;
  } cases[] = {{-5, 0}, {0, 0}, {0.5f, 5}, {1, 10}, {2, 7}, {3, 4}, {99, 4}};
  for (const auto& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.value, 1e-4f) << "t=" << k.t;
  // Flat tangents ease: a quarter of the way in is below a quarter of the rise.
  EXPECT_LT(c.Evaluate(0.25f), 2.5f);
  EXPECT_EQ(Curve().Evaluate(1.0f), 0.0f);
  EXPECT_EQ(Curve({{2, 7, 0, 0}}).Evaluate(-1.0f), 7.0f);
}

TEST(Curve, TangentsShapeTheSpan) {
  Curve line = Curve::Linear(0, 0, 2, 4);
  for (float t : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f}) EXPECT_NEAR(line.Evaluate(t), 2 * t, 1e-5f);
  Curve ease = Curve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(ease.Evaluate(0.1f), 0.028f, 1e-4f);  // 3t^2 - 2t^3
  EXPECT_FLOAT_EQ(Curve::Constant(0, 1, 3).Evaluate(0.4f), 3.0f);
  // A steep out tangent overshoots the next key, as authored.
  Curve steep({{0, 0, 0, 10}, {1, 1, 0, 0}});
  EXPECT_GT(steep.Evaluate(0.5f), 1.0f);
  // Infinite tangent: a step that holds the left value.
  Curve step({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(Curve, KeysStaySorted) {
  Curve c({{2, 20, 0, 0}, {0, 0, 0, 0}});
  EXPECT_EQ(c.Keys()[0].time, 0.0f);
  EXPECT_EQ(c.AddKey(1, 10), 1);
  EXPECT_EQ(c.AddKey(5, 50), 3);
  EXPECT_EQ(c.KeyCount(), 4);
  EXPECT_NEAR(c.Evaluate(1.0f), 10.0f, 1e-5f);
}

TEST(Gradient, BlendsColourAndAlphaSeparately) {
  Gradient g({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
  Color mid = g.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-6f);
  EXPECT_NEAR(mid.a, 0.0f, 1e-6f);
  EXPECT_NEAR(g.Evaluate(0.25f).a, 0.5f, 1e-6f);
  EXPECT_EQ(g.Evaluate(-1.0f), Color::Red());
  EXPECT_EQ(g.Evaluate(2.0f), Color(0, 0, 1, 0));
  EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
  // Keys out of order are sorted; a colour key's own alpha does not leak in.
  Gradient u({{Color(1, 1, 1, 0), 1.0f}, {Color::Black(), 0.0f}}, {});
  EXPECT_EQ(u.Evaluate(0.0f), Color::Black());
  EXPECT_EQ(u.Evaluate(1.0f), Color::White());
}

TEST(CurvePath, LinearLengthAndPositions) {
  CurvePath p({{0, 0, 0}, {3, 0, 0}, {3, 0, 4}}, CurvePath::Mode::Linear);
  EXPECT_EQ(p.PointCount(), 3);
  EXPECT_EQ(p.SegmentCount(), 2);
  EXPECT_FLOAT_EQ(p.Length(), 7.0f);
  struct Case {
    float d;
    Vec3 at;
  } cases[] = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}, {1.5f, {1.5f, 0, 0}}, {3, {3, 0, 0}},
               {5, {3, 0, 2}},  {7, {3, 0, 4}}, {50, {3, 0, 4}}};
  for (const auto& c : cases) {
    Vec3 v = p.PositionAtDistance(c.d);
    EXPECT_NEAR(glm::distance(v, c.at), 0.0f, 1e-5f) << "d=" << c.d;
  }
  EXPECT_NEAR(glm::distance(p.PositionAtParameter(1.5f), Vec3(3, 0, 2)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(p.PositionAtParameter(2.0f), Vec3(3, 0, 4)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(p.PositionAtParameter(9.0f), Vec3(3, 0, 4)), 0.0f, 1e-5f);
}

TEST(CurvePath, CatmullRomPassesThroughPointsAndMeasuresArcs) {
  // Points on a circle of radius 10: the smooth path's length is close to the arc's.
  std::vector<Vec3> pts;
  for (int i = 0; i <= 8; ++i) {
    float a = i * kPi / 8.0f;
    pts.push_back({10 * std::cos(a), 0, 10 * std::sin(a)});
  }
  CurvePath p(pts);
  for (int i = 0; i <= 8; ++i) EXPECT_NEAR(glm::distance(p.PositionAtParameter(float(i)), pts[i]), 0.0f, 1e-4f);
  EXPECT_NEAR(p.Length(), 10 * kPi, 0.05f);
  // Equal distances are equal arcs: a quarter of the length lies at 45 degrees.
  Vec3 q = p.PositionAtDistance(p.Length() * 0.25f);
  EXPECT_NEAR(std::atan2(q.z, q.x) * kRad2Deg, 45.0f, 0.5f);
  // Distance increases monotonically along the path.
  float prev = -1;
  for (float d = 0; d <= p.Length(); d += 0.25f) {
    float u = p.ParameterAtDistance(d);
    EXPECT_GE(u, prev);
    prev = u;
  }
}

TEST(CurvePath, ClosedEmptyAndSinglePoint) {
  CurvePath loop({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, CurvePath::Mode::Linear, true);
  EXPECT_EQ(loop.SegmentCount(), 4);
  EXPECT_FLOAT_EQ(loop.Length(), 16.0f);
  EXPECT_NEAR(glm::distance(loop.PositionAtDistance(14.0f), Vec3(0, 0, 2)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(loop.PositionAtDistance(16.0f), Vec3(0, 0, 0)), 0.0f, 1e-5f);
  CurvePath empty;
  EXPECT_TRUE(empty.Empty());
  EXPECT_EQ(empty.Length(), 0.0f);
  EXPECT_EQ(empty.PositionAtDistance(3.0f), kVec3Zero);
  EXPECT_EQ(empty.PositionAtParameter(1.0f), kVec3Zero);
  CurvePath one({{1, 2, 3}});
  EXPECT_EQ(one.Length(), 0.0f);
  EXPECT_EQ(one.PositionAtDistance(5.0f), Vec3(1, 2, 3));
  CurvePath twoSame({{1, 2, 3}, {1, 2, 3}});  // zero length, no NaN
  EXPECT_EQ(twoSame.PositionAtDistance(1.0f), Vec3(1, 2, 3));
}

}  // namespace
}  // namespace eng
