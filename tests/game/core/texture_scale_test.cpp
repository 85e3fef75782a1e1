// Nearest-point down-scaling on worker threads: sampled pixels, slices covering every row, and
// pictures too small or empty to slice.
#include "game/core/texture_scale.h"

#include <gtest/gtest.h>

using eng::Color;
using eng::Texture;

namespace {

// Every pixel distinct: red = x, green = y.
Texture Gradient(int w, int h) {
  // Coordinates up to 255 keep both channels within 0 to 1; the largest picture here is 200 wide.
  Texture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, Color(x / 255.0f, y / 255.0f, 0.5f, 1));
  return t;
}

TEST(TextureScaleTest, SamplesTheNearestPointOfEachTenthPixel) {
  const Texture src = Gradient(200, 120);
  // Both sides shrink by exactly 10, so the expected source pixel needs no rounding: (19, 11) must
  // come from (190, 110).
  const auto dst = TextureScale::Point(src, 20, 12, 4);
  ASSERT_EQ(dst->width, 20);
  ASSERT_EQ(dst->height, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(dst->GetPixel(x, y), src.GetPixel(x * 10, y * 10)) << x << "," << y;
}

TEST(TextureScaleTest, AnyThreadCountGivesTheSamePicture) {
  const Texture src = Gradient(97, 61);
  const auto one = TextureScale::Point(src, 13, 7, 1);
  // Seven rows split unevenly over 2 or 3 threads, one each over 7, and 64 exceeds the rows; 0
  // must still give the full picture.
  for (int threads : {2, 3, 7, 64, 0}) {
    const auto many = TextureScale::Point(src, 13, 7, threads);
    EXPECT_EQ(many->pixels, one->pixels) << threads << " threads";
  }
}

TEST(TextureScaleTest, DegenerateSizes) {
  const auto fromEmpty = TextureScale::Point(Texture(), 4, 4);
  EXPECT_EQ(fromEmpty->width, 4);
  EXPECT_EQ(fromEmpty->GetPixel(0, 0), Texture(1, 1).GetPixel(0, 0)) << "blank, not garbage";
  // A zero or negative target side becomes 1.
  const auto tiny = TextureScale::Point(Gradient(5, 5), 0, -3);
  EXPECT_EQ(tiny->width, 1);
  EXPECT_EQ(tiny->height, 1);
  Texture r8(8, 8, eng::TextureFormat::R8);
  // Index 9 is 1 * 8 + 1. Halving samples even coordinates only, so this pixel must vanish;
  // averaging the first 2 x 2 block would give 50 instead of 0.
  r8.pixels[9] = 200;  // (1, 1)
  const auto half = TextureScale::Point(r8, 4, 4, 3);
  EXPECT_EQ(half->format, eng::TextureFormat::R8);
  EXPECT_EQ(half->pixels.size(), 16u);
  EXPECT_EQ(half->pixels[0], 0);
}

}  // namespace
