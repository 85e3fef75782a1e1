// Figures for the engine core: a frame of many objects, template churn, waiting routines.
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

using namespace eng;

namespace {
class Ticker : public Component {
 public:
  float angle = 0;
  void Update() override { angle += Time::deltaTime(); }
};
TWK_COMPONENT(Ticker) {}

class Waiter : public Component {
 public:
  int resumed = 0;
  Routine Wait() {
    for (;;) {
      co_await NextFrame();
      ++resumed;
    }
  }
};
TWK_COMPONENT(Waiter) {}

RuntimeOptions Headless() {
  RuntimeOptions o;
  o.makeModules = false;
  return o;
}

void BM_FrameOf10000Objects(benchmark::State& state) {
  Runtime rt(Headless());
  for (int i = 0; i < 10000; ++i) rt.CreateObject("o")->AddComponent<Ticker>();
  rt.Tick(1.0f / 60);
  for (auto _ : state) rt.Tick(1.0f / 60);
}
BENCHMARK(BM_FrameOf10000Objects)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy20ObjectTemplate(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "twk-bench-assets";
  std::filesystem::create_directories(dir / "templates");
  {
    std::ofstream t(dir / "templates/Twenty.json");
    t << R"({"name": "Root", "components": [{"type": "Ticker"}], "children": [)";
    for (int i = 0; i < 19; ++i) t << (i ? "," : "") << R"({"name": "C)" << i << R"(", "components": [{"type": "Ticker"}]})";
    t << "]}";
  }
  Assets::SetRoot(dir.string());
  Runtime rt(Headless());
  for (auto _ : state) {
    Object* o = rt.Instantiate("Twenty");
    benchmark::DoNotOptimize(o);
    rt.Destroy(o);
    rt.Tick(1.0f / 60);
  }
  Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
}
BENCHMARK(BM_InstantiateAndDestroy20ObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_Resume10000WaitingRoutines(benchmark::State& state) {
  Runtime rt(Headless());
  auto* w = rt.CreateObject("w")->AddComponent<Waiter>();
  for (int i = 0; i < 10000; ++i) w->StartRoutine(w->Wait());
  rt.Tick(1.0f / 60);
  for (auto _ : state) rt.Tick(1.0f / 60);
  state.counters["resumed"] = w->resumed;
}
BENCHMARK(BM_Resume10000WaitingRoutines)->Unit(benchmark::kMicrosecond);
}  // namespace
