#pragma once
// Deterministic gameplay randomness. The algorithm (xoshiro128**) is ours, not a standard
// library distribution, so a seed gives the same sequence on every platform and library build.
#include "engine/math/math.h"

#include <cstdint>

namespace eng {

// A seedable generator by value: components that need their own stream own one.
class Rng {
 public:
  explicit Rng(uint32_t seed = 0) { Seed(seed); }
  void Seed(uint32_t seed);

  uint32_t NextU32();
  // [min, max): min included, max excluded. min == max gives min. min > max counts down from
  // min: the result lies in (max, min], min still included and max still excluded.
  int Range(int min, int max);
  // Both ends included (either order).
  float Range(float min, float max);
  // [0, 1], both ends included.
  float Value();
  Vec2 InsideUnitCircle();
  Vec3 InsideUnitSphere();
  // A unit vector, uniformly spread.
  Vec3 OnUnitSphere();

  // The 24-bit mapping behind Value(): 0 maps to 0, 0xffffffff to exactly 1.
  static float UnitFromBits(uint32_t bits);

  friend bool operator==(const Rng&, const Rng&) = default;

 private:
  uint32_t Bounded(uint32_t span);  // uniform in [0, span), span > 0
  uint32_t s_[4] = {};
};

// The process-wide gameplay generator (one state for the whole game). It starts seeded with 0;
// the runner seeds it (--seed) so headless runs repeat.
class Random {
 public:
  static void Seed(uint32_t seed) { Generator().Seed(seed); }
  static int Range(int min, int max) { return Generator().Range(min, max); }
  static float Range(float min, float max) { return Generator().Range(min, max); }
  static float Value() { return Generator().Value(); }
  static Vec2 InsideUnitCircle() { return Generator().InsideUnitCircle(); }
  static Vec3 InsideUnitSphere() { return Generator().InsideUnitSphere(); }
  static Vec3 OnUnitSphere() { return Generator().OnUnitSphere(); }
  static Rng& Generator();
};

}  // namespace eng
