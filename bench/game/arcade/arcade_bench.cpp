// The arcade's two build steps that run inside a frame: welding a race track's pieces into one
// collider mesh (a comparison of each vertex with every vertex kept before it), and laying out one
// part of the endless parkour.
#include "engine/math/math.h"
#include "engine/render/mesh.h"
#include "game/arcade/parkour_generator.h"
#include "game/arcade/track_weld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A track of `pieces` road boxes laid end to end round a loop, as the scene's pieces are: unit
// cubes scaled 7 x 0.2 x 10 and turned by their heading, so neighbours share their end corners.
eng::MeshRef TrackMesh(int pieces) {
  std::vector<eng::CombineInstance> parts;
  const float radius = static_cast<float>(pieces) * 10.0f / (2.0f * 3.14159265f);
  for (int i = 0; i < pieces; ++i) {
    const float yaw = 360.0f * static_cast<float>(i) / static_cast<float>(pieces);
    const eng::Quat q = eng::Euler(eng::Vec3(0, yaw, 0));
    const eng::Vec3 at = q * eng::Vec3(radius, 0, 0);
    const eng::Mat4 m = glm::translate(eng::Mat4(1.0f), at) * glm::mat4_cast(q) *
                        glm::scale(eng::Mat4(1.0f), eng::Vec3(7, 0.2f, 10));
    parts.push_back({eng::Primitive(eng::PrimitiveType::Cube), m});
  }
  return eng::CombineMeshes(parts);
}

void BM_WeldTrack(benchmark::State& state) {
  const eng::MeshRef track = TrackMesh(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    eng::Mesh copy = *track;
    state.ResumeTiming();
    WeldVertices(copy, 0.1f);
    benchmark::DoNotOptimize(copy.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(track->vertices.size());
}
// The scene's tracks hold 14 to 33 pieces; 64 and 128 show the growth.
BENCHMARK(BM_WeldTrack)->Arg(14)->Arg(33)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_GenerateParkourPart(benchmark::State& state) {
  eng::Rng rng(1);
  ParkourGenerator gen;
  gen.Reset(eng::Vec3(0.0f));
  for (auto _ : state) {
    ParkourPart part = gen.GeneratePart(rng);
    benchmark::DoNotOptimize(part.pieces.data());
    // Later parts are no dearer, but the cursor and difficulty grow without end.
    if (gen.difficulty > 15 * 1000) gen.Reset(eng::Vec3(0.0f));
  }
}
BENCHMARK(BM_GenerateParkourPart)->Unit(benchmark::kMicrosecond);

}  // namespace
