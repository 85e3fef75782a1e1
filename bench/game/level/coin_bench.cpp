// Per-coin cost of a whole frame: N coins (the "Coin" template: a trigger sphere and a disc the
// coin manager spins every frame) round the standing bear in the scene "enemy_arena", none within
// its reach. items_per_second is coins a second; extra_us_per_coin is what a coin adds to a frame
// over the same scene without them. Both should hold from 150 to 1,200 coins.
#include "bench/support/arena.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/core/coins_manager.h"

#include <benchmark/benchmark.h>

using namespace eng;
using twk::bench::kFrame;
using twk::bench::MeanFrameUs;

namespace {

constexpr int kBaseFrames = 200;

void BM_CoinsFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto rt = twk::bench::OpenArena();
  const double base = MeanFrameUs(*rt, kBaseFrames);

  // The coins are the children of the manager's object, as in a level; it counts them at start.
  Object* coins = rt->CreateObject("Coins");
  coins->SetActive(false);
  coins->AddComponent<CoinsManager>()->isLevel = false;
  for (int i = 0; i < n; ++i)
    rt->Instantiate("Coin", twk::bench::SpiralPoint(i, n, 3, 60, 1.0f), kQuatIdentity, coins);
  coins->SetActive(true);
  for (int i = 0; i < 20; ++i) rt->Tick(kFrame);
  const double with = MeanFrameUs(*rt, kBaseFrames);

  for (auto _ : state) rt->Tick(kFrame);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["extra_us_per_coin"] = (with - base) / n;
}
BENCHMARK(BM_CoinsFrame)->Arg(150)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
