/*
 * Turns a 32-bit seed into a repeatable stream of numbers, ranges and points. All draws go through
 * NextU32, which advances the four state words, so results depend on the order and number of
 * calls. Bounded and the inside-shape methods may use several draws for one result.
 */
#include "engine/math/random.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

void Rng::Seed(uint32_t seed) {
  // Spread the seed over the whole state; splitmix never yields an all-zero state here.
  uint64_t x = seed;
  uint64_t a = SplitMix64(x), b = SplitMix64(x);
  s_[0] = uint32_t(a);
  s_[1] = uint32_t(a >> 32);
  s_[2] = uint32_t(b);
  s_[3] = uint32_t(b >> 32);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Rng::NextU32() {
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

uint32_t Rng::Bounded(uint32_t span) {
  // Multiply-and-reject: unbiased for any span.
  uint64_t m = uint64_t(NextU32()) * span;
  uint32_t low = uint32_t(m);
  if (low < span) {
    // This is 2^32 mod span, the number of surplus low values: for span 3 it is 1, so only low ==
    // 0 is drawn again.
    uint32_t threshold = uint32_t(-span) % span;
    while (low < threshold) {
      m = uint64_t(NextU32()) * span;
      low = uint32_t(m);
    }
  }
  return uint32_t(m >> 32);
}

int Rng::Range(int min, int max) {
  if (min == max) return min;
  // 64-bit arithmetic keeps spans wider than INT_MAX intact.
  if (min < max) return int(int64_t(min) + Bounded(uint32_t(int64_t(max) - min)));
  // Range(5, 2) has span 3 and gives 5, 4 or 3.
  return int(int64_t(min) - Bounded(uint32_t(int64_t(min) - max)));
}

// Keeps 24 bits because a float holds each such integer exactly; dividing by 2^24 - 1 makes 1
// reachable.
float Rng::UnitFromBits(uint32_t bits) { return float(bits >> 8) / 16777215.0f; }

float Rng::Value() { return UnitFromBits(NextU32()); }

float Rng::Range(float min, float max) {
  float t = Value();
  float r = min * (1.0f - t) + max * t;  // exact at both ends
  return std::clamp(r, std::min(min, max), std::max(min, max));
}

Vec2 Rng::InsideUnitCircle() {
  for (;;) {
    // Rejecting points of the square outside the circle keeps the spread even; the braces fix the
    // draw order as x, then y.
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Rng::InsideUnitSphere() {
  for (;;) {
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Rng::OnUnitSphere() {
  // Uniform height and angle (Archimedes) give a uniform spread on the sphere.
  float z = Range(-1.0f, 1.0f);
  float phi = Value() * 2.0f * kPi;
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

Rng& Random::Generator() {
  static Rng rng(0);
  return rng;
}

}  // namespace eng
