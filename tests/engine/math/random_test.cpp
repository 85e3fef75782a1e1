#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace eng {
namespace {

TEST(Random, SameSeedSameSequenceDifferentSeedDifferent) {
  Rng a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    differs = differs || x != c.NextU32();
  }
  EXPECT_TRUE(differs);
  // Reseeding restarts the sequence; the static generator follows the same rule.
  a.Seed(7);
  float first = a.Value();
  a.Seed(7);
  EXPECT_EQ(a.Value(), first);
  Random::Seed(7);
  EXPECT_EQ(Random::Value(), first);
}

TEST(Random, SequenceIsPinned) {
  // Seeded runs and recorded replays depend on these exact numbers on every platform.
  Rng r(1);
  const uint32_t expected[] = {1695105466u, 1423115009u, 634581793u, 1068227753u};
  for (uint32_t e : expected) EXPECT_EQ(r.NextU32(), e);
  Rng q(2024);
  EXPECT_EQ(q.Range(0, 100), 12);
  EXPECT_EQ(q.Range(0, 100), 31);
  EXPECT_EQ(q.Range(-50, 50), 28);
  EXPECT_FLOAT_EQ(q.Value(), 0.031542961f);
  Rng zero(0);
  EXPECT_NE(zero.NextU32() | zero.NextU32(), 0u);  // seed 0 is a working state
}

TEST(Random, IntRangeExcludesTheTop) {
  Rng r(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(0, 10);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);
  for (int i = 0; i < 200; ++i) {
    int v = r.Range(-3, -1);
    ASSERT_TRUE(v == -3 || v == -2) << v;
  }
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 6), 5);
  // Reversed: min still included, max still excluded.
  std::set<int> down;
  for (int i = 0; i < 500; ++i) down.insert(r.Range(10, 7));
  EXPECT_EQ(down, (std::set<int>{8, 9, 10}));
  // The full int span neither overflows nor returns the top.
  for (int i = 0; i < 200; ++i) ASSERT_LT(r.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  EXPECT_EQ(Rng::UnitFromBits(0u), 0.0f);
  EXPECT_EQ(Rng::UnitFromBits(0xffffffffu), 1.0f);
  EXPECT_EQ(Rng::UnitFromBits(0xff), 0.0f);  // the low bits are dropped
  Rng r(9);
  float lo = 10, hi = -10;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Range(-2.0f, 3.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 3.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float u = r.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_LT(lo, -1.99f);
  EXPECT_GT(hi, 2.99f);
  EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
  for (int i = 0; i < 100; ++i) {
    float v = r.Range(3.0f, 1.0f);  // reversed ends
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 3.0f);
  }
}

TEST(Random, UnitShapes) {
  Rng r(11);
  Vec3 sum{0};
  bool outsideHalf = false;
  for (int i = 0; i < 5000; ++i) {
    Vec2 c = r.InsideUnitCircle();
    ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
    Vec3 s = r.InsideUnitSphere();
    ASSERT_LE(glm::length(s), 1.0f + 1e-6f);
    outsideHalf = outsideHalf || glm::length(s) > 0.5f;
    Vec3 on = r.OnUnitSphere();
    ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
    sum += on;
  }
  EXPECT_TRUE(outsideHalf);
  EXPECT_LT(glm::length(sum / 5000.0f), 0.05f);  // spread over the sphere, not bunched
}

}  // namespace
}  // namespace eng
