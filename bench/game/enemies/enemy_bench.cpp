// A hundred enemies chasing the bear in the enemy arena: one physics step of the motor system
// (every enemy's sight, goal, ledge probe, wall ray and move, and the bear's step), and the whole
// frame around it. The enemies stand in rings 8 to 17 units from the bear, so all of them see it;
// the bear is made invulnerable so that it stays in place as their target.
#include "bench/support/arena.h"
#include "engine/core/runtime.h"
#include "engine/motor/motor.h"
#include "game/enemies/enemy_base.h"
#include "game/player/player_controller.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace eng;
using twk::bench::kFrame;

namespace {

constexpr int kEnemies = 100;

struct Arena {
  std::unique_ptr<Runtime> rt;

  Arena() {
    rt = twk::bench::OpenArena(0, 0);
    for (int i = 0; i < kEnemies; ++i) {
      const float a = static_cast<float>(i) * 2.39996f;  // golden-angle spiral
      const float r = 8.0f + 9.0f * static_cast<float>(i) / kEnemies;
      rt->Instantiate("Sand Bear", Vec3(r * std::sin(a), 0.81f, r * std::cos(a)), kQuatIdentity);
    }
    for (int i = 0; i < 40; ++i) rt->Tick(kFrame);
    if (PlayerController* p = PlayerController::instance.get()) p->SetInvulnerable(true);
  }
  int Angry() const {
    int n = 0;
    for (EnemyBase* e : rt->FindObjectsOfType<EnemyBase>()) n += e->isAngry ? 1 : 0;
    return n;
  }
};

void BM_HundredEnemiesPhysicsStep(benchmark::State& state) {
  Arena a;
  MotorSystem* ms = MotorSystem::Get();
  if (!ms) {
    state.SkipWithError("no motor system");
    return;
  }
  int n = 0;
  for (auto _ : state) {
    ms->FixedBegin();
    // A frame now and then keeps the clock, the notices and the fades moving.
    if (++n % 50 == 0) {
      state.PauseTiming();
      a.rt->Tick(kFrame);
      state.ResumeTiming();
    }
  }
  state.counters["angry"] = a.Angry();
}
BENCHMARK(BM_HundredEnemiesPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_HundredEnemiesFrame(benchmark::State& state) {
  Arena a;
  for (auto _ : state) a.rt->Tick(kFrame);
  state.counters["angry"] = a.Angry();
}
BENCHMARK(BM_HundredEnemiesFrame)->Unit(benchmark::kMicrosecond);

// Per-enemy cost of a whole frame: N sand bears evenly spread over a ring 24 to 46 units round the
// standing bear, out of their sight range but inside the camera's active range, so each one is
// awake and calm (a calm sand bear lies buried: its model hidden, its motor and colliders off). items_per_second is enemies a second; extra_us_per_enemy is what
// an enemy adds to a frame over the same scene without them. Both should hold from 150 to 1,200.
void BM_EnemiesFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto rt = twk::bench::OpenArena();
  const double base = twk::bench::MeanFrameUs(*rt, 100);
  for (int i = 0; i < n; ++i)
    rt->Instantiate("Sand Bear", twk::bench::SpiralPoint(i, n, 24, 46, 0.81f), kQuatIdentity);
  for (int i = 0; i < 40; ++i) rt->Tick(kFrame);
  const double with = twk::bench::MeanFrameUs(*rt, 50);
  for (auto _ : state) rt->Tick(kFrame);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["extra_us_per_enemy"] = (with - base) / n;
  int awake = 0, angry = 0;
  for (EnemyBase* e : rt->FindObjectsOfType<EnemyBase>()) {
    awake += e->isWithinActiveRange ? 1 : 0;
    angry += e->isAngry ? 1 : 0;
  }
  state.counters["awake"] = awake;
  state.counters["angry"] = angry;
}
BENCHMARK(BM_EnemiesFrame)->Arg(150)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
