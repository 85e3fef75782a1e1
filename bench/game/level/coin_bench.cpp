// Per-coin cost of a whole frame: N coins (the "Coin" template: a trigger sphere and a disc the
// coin manager spins every frame) round the standing bear in the scene "enemy_arena", none within
// its reach. items_per_second is coins a second; extra_us_per_coin is what a coin adds to a frame
// over the same scene without them. Both should hold from 150 to 1,200 coins.
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "game/core/coins_manager.h"
#include "game/core/fast_math.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

using namespace eng;

namespace {

constexpr float kFrame = 0.02f;  // s
constexpr int kBaseFrames = 200;

// Mean wall time of a frame, in microseconds, over `frames` frames.
double MeanFrameUs(Runtime& rt, int frames) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) rt.Tick(kFrame);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void BM_CoinsFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
  RuntimeOptions o;
  o.headless = true;
  o.seed = 7;
  auto rt = std::make_unique<Runtime>(o);
  FastMath::Init();
  rt->LoadSceneNow("enemy_arena");
  for (int i = 0; i < 20; ++i) rt->Tick(kFrame);
  const double base = MeanFrameUs(*rt, kBaseFrames);

  // The coins are the children of the manager's object, as in a level; it counts them at start.
  Object* coins = rt->CreateObject("Coins");
  coins->SetActive(false);
  coins->AddComponent<CoinsManager>()->isLevel = false;
  for (int i = 0; i < n; ++i) {
    const float a = static_cast<float>(i) * 2.39996f;  // golden-angle spiral, even density
    const float r = std::sqrt(9.0f + (3600.0f - 9.0f) * static_cast<float>(i) / static_cast<float>(n));
    rt->Instantiate("Coin", Vec3(r * std::sin(a), 1.0f, r * std::cos(a)), kQuatIdentity, coins);
  }
  coins->SetActive(true);
  for (int i = 0; i < 20; ++i) rt->Tick(kFrame);
  const double with = MeanFrameUs(*rt, kBaseFrames);

  for (auto _ : state) rt->Tick(kFrame);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["extra_us_per_coin"] = (with - base) / n;
}
BENCHMARK(BM_CoinsFrame)->Arg(150)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
