// One headless frame of each scene of the build list (those without a player are skipped), at the
// runner's 1/60 s, with the bear running: the stick held forward and swept left and right, jump
// pressed now and then. The budget is 0.5 ms a frame (docs/performance.md).
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "game/core/fast_math.h"
#include "game/player/player_controller.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 60.0f;  // s

struct Play {
  std::unique_ptr<Runtime> rt;

  explicit Play(const std::string& scene) {
    Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
    RuntimeOptions o;
    o.headless = true;
    o.seed = 7;
    rt = std::make_unique<Runtime>(o);
    FastMath::Init();
    rt->LoadSceneNow(scene);
    Axis("MoveY", 1.0f);
    for (int i = 0; i < 30; ++i) Frame(i);
  }
  void Input(InputEvent e) {
    e.frame = rt->frameCount();
    rt->inputScript().Add(std::move(e));
  }
  void Axis(const std::string& name, float v) {
    InputEvent e;
    e.kind = InputEvent::Kind::Axis;
    e.name = name;
    e.value = v;
    Input(e);
  }
  void Jump(bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Button;
    e.name = "Jump";
    e.down = down;
    Input(e);
  }
  void Frame(int n) {
    if (n % 30 == 0) Axis("MoveX", std::sin(static_cast<float>(n) * 0.05f));
    if (n % 45 == 0) Jump(true);
    if (n % 45 == 3) Jump(false);
    rt->Tick(kFrame);
  }
};

void BM_GameplaySceneFrame(benchmark::State& state, const std::string& scene) {
  Play p(scene);
  if (!PlayerController::instance) {
    state.SkipWithError("no player in this scene");
    return;
  }
  int n = 30;
  for (auto _ : state) p.Frame(n++);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The scenes of the build list that have a file, registered by name.
const bool kRegistered = [] {
  std::ifstream in(std::string(TWK_DEFAULT_ASSETS_DIR) + "/project.json");
  const auto project = nlohmann::json::parse(in, nullptr, false, true);
  if (!project.is_object() || !project.contains("scenes")) return false;
  for (const auto& s : project["scenes"]) {
    if (!s.is_string()) continue;
    const std::string name = s.get<std::string>();
    if (!std::ifstream(std::string(TWK_DEFAULT_ASSETS_DIR) + "/scenes/" + name + ".json")) continue;
    benchmark::RegisterBenchmark(("BM_GameplaySceneFrame/" + name).c_str(), BM_GameplaySceneFrame, name)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
