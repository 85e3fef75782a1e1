// Figures for the engine core: a frame of many objects, template churn, waiting routines.
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace eng;

namespace {
// Measures what many live things cost the runtime: updating them, creating and destroying them
// from a template, resuming their routines and tearing them down. Ticker supplies a tiny Update,
// and Waiter a routine that is always waiting for the next frame. Each benchmark builds its own
// Runtime through Headless. Those that need asset files write them to a temporary folder, point
// the asset root there and set it back at the end, because the root is not tied to a Runtime.
class Ticker : public Component {
 public:
  float angle = 0;
  void Update() override { angle += Time::deltaTime(); }
};
TWK_COMPONENT(Ticker) {}

class Waiter : public Component {
 public:
  int resumed = 0;
  // Never finishes: each resume adds one to the shared counter and suspends again, so the number
  // of waiting routines stays the same from frame to frame.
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
    // The enclosing block closes the stream, so the file is complete before Instantiate reads it.
    // The root and children C0 to C18 make 20 objects.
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
    // Timed with the pair, so that any work Destroy leaves to the frame is counted and cannot pile
    // up.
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
  // All 10,000 routines share this counter, so a tick that resumes every one adds 10,000.
  state.counters["resumed"] = w->resumed;
}
BENCHMARK(BM_Resume10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

// Leaving a scene of N root objects, each with a component and a waiting routine, then ending
// the runtime with N more: both must grow linearly with N.
void BM_TearDownSceneOfManyObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto dir = std::filesystem::temp_directory_path() / "twk-bench-teardown";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes/empty.json") << R"({"objects": []})";
  Assets::SetRoot(dir.string());
  for (auto _ : state) {
    state.PauseTiming();
    // Held by pointer so that reset() can place the destruction inside the timed part.
    auto rt = std::make_unique<Runtime>(Headless());
    auto fill = [&] {
      for (int i = 0; i < n; ++i) {
        auto* w = rt->CreateObject("o")->AddComponent<Waiter>();
        w->StartRoutine(w->Wait());
      }
      rt->Tick(1.0f / 60);
    };
    fill();
    state.ResumeTiming();
    rt->LoadSceneNow("empty");
    state.PauseTiming();
    fill();
    state.ResumeTiming();
    rt.reset();
  }
  state.SetComplexityN(n);
  Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
}
// Each size doubles the one before, so linear growth shows as a doubled time.
BENCHMARK(BM_TearDownSceneOfManyObjects)->Arg(20000)->Arg(40000)->Arg(80000)->Arg(160000)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
}  // namespace
