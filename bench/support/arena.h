#pragma once
// The scene "enemy_arena" as the per-copy benches use it: a flat floor, the bear standing in the
// middle and its camera; copies are spread round the bear on an even-density spiral, and a
// bench compares mean frames with and without them. Shared so that every per-copy figure is
// measured on the same set-up.
#include "engine/core/runtime.h"
#include "engine/math/math.h"
#include "engine/platform/resources.h"
#include "game/core/fast_math.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>

namespace twk::bench {

constexpr float kFrame = 0.02f;  // s: one physics step a frame

// A headless runtime in "enemy_arena" after warmFrames frames.
inline std::unique_ptr<eng::Runtime> OpenArena(int warmFrames = 20, std::uint32_t seed = 7) {
  eng::Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
  eng::RuntimeOptions o;
  o.headless = true;
  o.seed = seed;
  auto rt = std::make_unique<eng::Runtime>(o);
  FastMath::Init();
  rt->LoadSceneNow("enemy_arena");
  for (int i = 0; i < warmFrames; ++i) rt->Tick(kFrame);
  return rt;
}

// Mean wall time of a frame, in microseconds, over `frames` frames.
inline double MeanFrameUs(eng::Runtime& rt, int frames) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) rt.Tick(kFrame);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / frames;
}

// Copy i of n on a golden-angle spiral filling the ring from rMin to rMax round the origin with
// even density, at height y.
inline eng::Vec3 SpiralPoint(int i, int n, float rMin, float rMax, float y) {
  const float a = static_cast<float>(i) * 2.39996f;
  const float r2 = rMin * rMin + (rMax * rMax - rMin * rMin) * static_cast<float>(i) / static_cast<float>(n);
  const float r = std::sqrt(r2);
  return eng::Vec3(r * std::sin(a), y, r * std::cos(a));
}

}  // namespace twk::bench
