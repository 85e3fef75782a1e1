/*
 * Blends gradients from the four corners of the unit cell holding the point, so the value runs
 * smoothly across cell borders. The corner gradients come from a table built on first use and then
 * only read.
 */
#include "engine/math/noise.h"

#include "engine/math/random.h"

#include <array>
#include <cmath>

namespace eng {
namespace {

// Permutation of 0..255 from a fixed seed, repeated once so lookups need no wrap.
const std::array<int, 512>& Permutation() {
  static const std::array<int, 512> table = [] {
    std::array<int, 512> p{};
    for (int i = 0; i < 256; ++i) p[i] = i;
    Rng rng(0x7e1b1c3u);
    // Range excludes its upper bound, so i + 1 lets an element stay in place, which an even
    // shuffle needs.
    for (int i = 255; i > 0; --i) std::swap(p[i], p[rng.Range(0, i + 1)]);
    for (int i = 0; i < 256; ++i) p[256 + i] = p[i];
    return p;
  }();
  return table;
}

double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
double Mix(double a, double b, double t) { return a + (b - a) * t; }

double Grad(int hash, double x, double y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

// Wraps in double before the int conversion, so huge coordinates cannot overflow it; -1 becomes
// 255.
int Cell(double floored) { return int(floored - 256.0 * std::floor(floored / 256.0)) & 255; }

}  // namespace

float PerlinNoise(float xin, float yin) {
  if (!std::isfinite(xin) || !std::isfinite(yin)) return 0.5f;
  const auto& p = Permutation();
  double fx = std::floor(double(xin)), fy = std::floor(double(yin));
  int xi = Cell(fx), yi = Cell(fy);
  double x = xin - fx, y = yin - fy;
  double u = Fade(x), v = Fade(y);
  // At most 255 + 255 = 510, so the p[a + 1] lookups stay inside the 512 entries.
  int a = p[xi] + yi, b = p[xi + 1] + yi;
  double n = Mix(Mix(Grad(p[a], x, y), Grad(p[b], x - 1, y), u),
                 Mix(Grad(p[a + 1], x, y - 1), Grad(p[b + 1], x - 1, y - 1), u), v);
  double r = (n + 1.0) * 0.5;
  return float(r < 0.0 ? 0.0 : (r > 1.0 ? 1.0 : r));
}

}  // namespace eng
