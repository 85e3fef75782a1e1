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

}  // namespace
