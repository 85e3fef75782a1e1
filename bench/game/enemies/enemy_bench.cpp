// A hundred enemies chasing the bear in the enemy arena: one physics step of the motor system
// (every enemy's sight, goal, ledge probe, wall ray and move, and the bear's step), and the whole
// frame around it. The enemies stand in rings 8 to 17 units from the bear, so all of them see it;
// the bear is made invulnerable so that it stays in place as their target.
#include "engine/core/runtime.h"
#include "engine/motor/motor.h"
#include "engine/platform/resources.h"
#include "game/core/fast_math.h"
#include "game/enemies/enemy_base.h"
#include "game/player/player_controller.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

using namespace eng;

namespace {

constexpr int kEnemies = 100;

struct Arena {
  std::unique_ptr<Runtime> rt;

  Arena() {
    Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
    RuntimeOptions o;
    o.headless = true;
    rt = std::make_unique<Runtime>(o);
    FastMath::Init();
    rt->LoadSceneNow("enemy_arena");
    for (int i = 0; i < kEnemies; ++i) {
      const float a = static_cast<float>(i) * 2.39996f;  // golden-angle spiral
      const float r = 8.0f + 9.0f * static_cast<float>(i) / kEnemies;
      rt->Instantiate("Sand Bear", Vec3(r * std::sin(a), 0.81f, r * std::cos(a)), kQuatIdentity);
    }
    for (int i = 0; i < 40; ++i) rt->Tick(0.02f);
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
      a.rt->Tick(0.02f);
      state.ResumeTiming();
    }
  }
  state.counters["angry"] = a.Angry();
}
BENCHMARK(BM_HundredEnemiesPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_HundredEnemiesFrame(benchmark::State& state) {
  Arena a;
  for (auto _ : state) a.rt->Tick(0.02f);
  state.counters["angry"] = a.Angry();
}
BENCHMARK(BM_HundredEnemiesFrame)->Unit(benchmark::kMicrosecond);

// Mean wall time of a 0.02 s frame, in microseconds, over `frames` frames.
double MeanFrameUs(Runtime& rt, int frames) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) rt.Tick(0.02f);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / frames;
}

// Per-enemy cost of a whole frame: N sand bears evenly spread over a ring 24 to 46 units round the
// standing bear, out of their sight range but inside the camera's active range, so each one is
// awake, on its motor, and calm. items_per_second is enemies a second; extra_us_per_enemy is what
// an enemy adds to a frame over the same scene without them. Both should hold from 150 to 1,200.
void BM_EnemiesFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
  RuntimeOptions o;
  o.headless = true;
  o.seed = 7;
  auto rt = std::make_unique<Runtime>(o);
  FastMath::Init();
  rt->LoadSceneNow("enemy_arena");
  for (int i = 0; i < 20; ++i) rt->Tick(0.02f);
  const double base = MeanFrameUs(*rt, 100);
  for (int i = 0; i < n; ++i) {
    const float a = static_cast<float>(i) * 2.39996f;  // golden-angle spiral, even density
    const float r = std::sqrt(576.0f + (2116.0f - 576.0f) * static_cast<float>(i) / static_cast<float>(n));
    rt->Instantiate("Sand Bear", Vec3(r * std::sin(a), 0.81f, r * std::cos(a)), kQuatIdentity);
  }
  for (int i = 0; i < 40; ++i) rt->Tick(0.02f);
  const double with = MeanFrameUs(*rt, 50);
  for (auto _ : state) rt->Tick(0.02f);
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
