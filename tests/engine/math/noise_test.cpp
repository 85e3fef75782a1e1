/*
 * Checks that the noise stays within 0 to 1, changes gradually, covers a wide span and repeats
 * exactly for the same input.
 */
#include "engine/math/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

TEST(PerlinNoise, InRangeSmoothAndVaried) {
  float lo = 1, hi = 0;
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 50; ++j) {
      // The samples start at negative x and include fractional positions on both axes.
      float x = i * 0.137f - 7.0f, y = j * 0.291f + 1000.0f;
      float n = PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f);
      ASSERT_LE(n, 1.0f);
      lo = std::min(lo, n);
      hi = std::max(hi, n);
      // Smooth: a tiny step barely moves it.
      ASSERT_LT(std::fabs(PerlinNoise(x + 1e-3f, y) - n), 0.01f);
    }
  EXPECT_LT(lo, 0.3f);
  EXPECT_GT(hi, 0.7f);
}

TEST(PerlinNoise, DeterministicAndHalfOnTheLattice) {
  EXPECT_EQ(PerlinNoise(3.7f, -12.25f), PerlinNoise(3.7f, -12.25f));
  // Pinned: the permutation is fixed, so these hold on every build.
  EXPECT_FLOAT_EQ(PerlinNoise(0.5f, 0.5f), 0.625f);
  // Changing the permutation or the gradients would shift these values.
  EXPECT_NEAR(PerlinNoise(12.3f, -4.56f), 0.54216f, 1e-5f);
  EXPECT_NE(PerlinNoise(3.7f, 0.0f), PerlinNoise(3.7f, 1.0f));  // a different second coordinate
  // Gradient noise is zero at whole coordinates, which maps to 0.5.
  for (float x : {0.0f, 1.0f, -5.0f, 300.0f})
    for (float y : {0.0f, 2.0f, -1.0f}) EXPECT_FLOAT_EQ(PerlinNoise(x, y), 0.5f);
  // Non-finite input has no lattice cell and yields the midpoint.
  EXPECT_EQ(PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.5f);
  EXPECT_EQ(PerlinNoise(std::numeric_limits<float>::infinity(), 1.0f), 0.5f);
  // Floats near 1e9 are 64 apart, so the added 0.5 is lost.
  float big = PerlinNoise(1e9f + 0.5f, 3.5f);
  EXPECT_TRUE(big >= 0.0f && big <= 1.0f);
}

}  // namespace
}  // namespace eng
