// One physics step of the bear on the training course of "level_1": the motor's step with the
// player controller's callbacks (ground and air movement, jumps, casts), and the whole frame
// around it. The stick is held diagonally and jump pressed now and then, so the bear runs, jumps,
// meets slopes, steps and walls, and falls off and starts again.
#include "engine/core/runtime.h"
#include "engine/motor/motor.h"
#include "engine/platform/resources.h"
#include "game/core/fast_math.h"
#include "game/player/player_controller.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace eng;

namespace {

struct Course {
  std::unique_ptr<Runtime> rt;
  PlayerController* player = nullptr;

  Course() {
    Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
    RuntimeOptions o;
    o.headless = true;
    rt = std::make_unique<Runtime>(o);
    FastMath::Init();
    rt->LoadSceneNow("level_1");
    for (int i = 0; i < 5; ++i) rt->Tick(0.02f);
    player = PlayerController::instance.get();
    Axis("MoveX", 0.8f);
    Axis("MoveY", 0.6f);
    for (int i = 0; i < 20; ++i) rt->Tick(0.02f);
  }
  void Axis(const std::string& name, float v) {
    InputEvent e;
    e.kind = InputEvent::Kind::Axis;
    e.frame = rt->frameCount();
    e.name = name;
    e.value = v;
    rt->inputScript().Add(e);
  }
  void Jump(bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Button;
    e.frame = rt->frameCount();
    e.name = "Jump";
    e.down = down;
    rt->inputScript().Add(e);
  }
};

void BM_PlayerMotorStep(benchmark::State& state) {
  Course c;
  CharacterMotor* m = c.player ? c.player->motor.get() : nullptr;
  if (!m) {
    state.SkipWithError("no player in level_1");
    return;
  }
  int n = 0;
  for (auto _ : state) {
    m->Step(0.02f);
    // A frame now and then keeps the clock, the input and the course moving.
    if (++n % 50 == 0) {
      state.PauseTiming();
      c.Jump(n % 100 == 0);
      c.rt->Tick(0.02f);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_PlayerMotorStep)->Unit(benchmark::kMicrosecond);

void BM_Level1FrameWithPlayer(benchmark::State& state) {
  Course c;
  int n = 0;
  for (auto _ : state) {
    if (++n % 40 == 0) c.Jump(n % 80 == 0);
    c.rt->Tick(0.02f);
  }
}
BENCHMARK(BM_Level1FrameWithPlayer)->Unit(benchmark::kMicrosecond);

}  // namespace
