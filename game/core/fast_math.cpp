/*
 * Fills two lookup tables once, reduces a float argument to a slot in them, and adds small helpers
 * for circle points, noise, time and line queries. Sin and Cos read the tables through Index
 * without a check of their own, so its result must stay within 0..627.
 */
#include "game/core/fast_math.h"

#include "engine/math/noise.h"
#include "engine/physics/physics.h"

#include <chrono>
#include <cmath>
#include <limits>

void FastMath::Init() {
  if (isInit) return;
  for (int i = 0; i < TableSize; ++i) {
    const float a = static_cast<float>(i) / 100.0f;
    sineTable[i] = std::sin(a);
    cosineTable[i] = std::cos(a);
  }
  isInit = true;
}

int FastMath::Index(float x) {
  const float scaled = x * 100.0f;
  int r;
  // 2^31 is exactly representable; every float strictly inside (-2^31, 2^31) truncates to an int.
  constexpr float kLimit = 2147483648.0f;
  if (scaled > -kLimit && scaled < kLimit) {
    r = static_cast<int>(scaled) % TableSize;
  } else if (std::isfinite(scaled)) {
    // Such floats are whole numbers already; fmod is exact for them.
    r = static_cast<int>(std::fmod(static_cast<double>(scaled), static_cast<double>(TableSize)));
  } else {
    return 0;  // NaN or infinite
  }
  // A C++ remainder keeps the sign of the dividend: -0.5 scales to -50, is still -50 after the
  // remainder, and becomes slot 578.
  return r < 0 ? r + TableSize : r;
}

eng::Vec3 FastMath::GetPointOnCircle(float a) { return {std::sin(a), 0.0f, std::cos(a)}; }

float FastMath::PerlinNoiseAxis(float x, float y) { return 2.0f * eng::PerlinNoise(x, y) - 1.0f; }

std::int64_t FastMath::GetNanoTime() {
  using namespace std::chrono;
  // The epoch of steady_clock is arbitrary, so a reading has meaning just as a difference from
  // another one.
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

bool FastMath::Raycast(const eng::Vec3& pos, const eng::Vec3& dir, float length, int layers) {
  eng::RaycastHit hit;
  return eng::Physics::Linecast(pos, pos + dir * length, hit, layers, eng::QueryTriggers::Ignore);
}
