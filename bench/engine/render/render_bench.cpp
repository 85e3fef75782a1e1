// Frame time of the renderer for a greybox scene of 2,000 renderers at 1280 x 720 (run it under
// Xvfb for Mesa's software renderer; it stops with an error when no window can be opened).
#include "engine/core/runtime.h"
#include "engine/render/components.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

#include <benchmark/benchmark.h>

using namespace eng;

namespace {

// Times whole ticks over one generated scene, once drawn in a window and once headless. Both
// benchmarks build it with the same count, so their visible figures can be compared. The counters
// are read after the timed loop and therefore describe its last frame.
void BuildScene(Runtime& rt, int count) {
  Object* sun = rt.CreateObject("Sun");
  sun->transform().setRotation(Euler(50, -30, 0));
  sun->AddComponent<Light>()->shadows = LightShadows::Soft;
  const Color palette[] = {{0.88f, 0.33f, 0.24f}, {0.24f, 0.48f, 0.88f}, {0.95f, 0.76f, 0.19f}, {0.3f, 0.72f, 0.38f}};
  std::vector<MaterialRef> mats;
  for (const Color& c : palette) {
    auto m = std::make_shared<Material>();
    m->setColor(c);
    mats.push_back(m);
  }
  Object* floor = rt.CreateObject("Floor");
  floor->transform().setPosition({0, -0.5f, 0});
  floor->transform().setLocalScale({200, 1, 200});
  floor->AddComponent<MeshFilter>()->sharedMesh = Primitive(PrimitiveType::Cube);
  floor->AddComponent<MeshRenderer>();
  const PrimitiveType kinds[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder};
  const int side = 45;
  // The floor is a renderer too, so count - 1 props bring the total to count.
  for (int i = 0; i < count - 1; ++i) {
    Object* o = rt.CreateObject("Prop");
    // Rows of 45 centred on x = 0: i = 0 lands at x -55, z -10 and i = 44 at x 55. The 1,999 props
    // end in the row at z = 100.
    o->transform().setPosition({(i % side - side / 2) * 2.5f, 0.5f, (i / side) * 2.5f - 10.0f});
    o->AddComponent<MeshFilter>()->sharedMesh = Primitive(kinds[i % 4]);
    // Shape and material both repeat every 4 props, so each shape keeps one colour: the cubes all
    // get the first.
    o->AddComponent<MeshRenderer>()->setSharedMaterial(mats[static_cast<std::size_t>(i) % mats.size()]);
  }
  Object* cam = rt.CreateObject("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({0, 12, -30});
  cam->transform().setRotation(Euler(25, 0, 0));
  cam->AddComponent<Camera>()->farClipPlane = 350;
}

void BM_GreyboxFrame(benchmark::State& state) {
  Screen::SetResolution(1280, 720, false);
  RuntimeOptions o;
  o.headless = false;
  Runtime rt(o);
  if (!Window::Get() || !Window::Get()->open()) {
    state.SkipWithError("no window can be opened");
    return;
  }
  // With vsync on, a tick could wait for the display, and the figure would show its refresh rate.
  Screen::SetVSync(false);
  Screen::SetTargetFrameRate(0);
  BuildScene(rt, 2000);
  // An untimed first frame keeps one-off start-up work out of the figures.
  rt.Tick(1.0f / 60.0f);
  for (auto _ : state) rt.Tick(1.0f / 60.0f);
  state.counters["drawCalls"] = RenderSystem::Get()->stats().drawCalls;
  state.counters["visible"] = RenderSystem::Get()->stats().visibleRenderers;
}
BENCHMARK(BM_GreyboxFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The visibility test alone (what a headless run pays): 2,000 renderers against one camera.
void BM_HeadlessCull(benchmark::State& state) {
  RuntimeOptions o;
  o.headless = true;
  Runtime rt(o);
  BuildScene(rt, 2000);
  for (auto _ : state) rt.Tick(1.0f / 60.0f);
  state.counters["visible"] = RenderSystem::Get()->stats().visibleRenderers;
}
BENCHMARK(BM_HeadlessCull)->Unit(benchmark::kMillisecond);

}  // namespace
