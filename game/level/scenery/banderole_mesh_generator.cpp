/*
 * Builds a flag string as one mesh in the object's local space. GenerateMesh asks BuildMesh for
 * the mesh, which takes the sagging curve from Points and stamps the seven-vertex template onto
 * each gap between neighbouring points. Unusable sizes yield no points, and so an empty mesh
 * rather than a failure.
 */
#include "game/level/scenery/banderole_mesh_generator.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/math/random.h"
#include "engine/render/components.h"

#include <array>
#include <cmath>
#include <cstdlib>

TWK_COMPONENT(BanderoleMeshGenerator) {
  t.field("endPoint", &BanderoleMeshGenerator::endPoint);
  t.field("dropDistance", &BanderoleMeshGenerator::dropDistance);
  t.field("flagSize", &BanderoleMeshGenerator::flagSize);
  t.field("flagColorSeed", &BanderoleMeshGenerator::flagColorSeed);
  t.method("GenerateMesh", &BanderoleMeshGenerator::GenerateMesh);
}

namespace {

struct TemplateVertex {
  eng::Vec2 uv;  // along the segment, and down in flag heights
  eng::Vec2 texture;
};
// 0-3 a thin strip of string, 4-6 the pennant hanging from it.
constexpr std::array<TemplateVertex, BanderoleMeshGenerator::kVerticesPerFlag> kTemplate{{
    {{0, 0}, {0.05f, 0.95f}},
    {{0, -0.05f}, {0.05f, 0.85f}},
    {{1, 0}, {0.15f, 0.95f}},
    {{1, -0.05f}, {0.15f, 0.85f}},
    {{0.15f, -0.05f}, {0.02f, 0.98f}},
    {{0.85f, -0.05f}, {0.23f, 0.98f}},
    {{0.5f, -0.8f}, {0.123f, 0.77f}},
}};
// Vertices from here on take the flag's colour shift; the string before them keeps the same
// texture everywhere.
constexpr int kFirstPennantVertex = 4;
// The strip and the pennant, each from both sides.
constexpr std::array<std::uint32_t, BanderoleMeshGenerator::kIndicesPerFlag> kIndices{
    0, 1, 3, 0, 3, 2, 5, 4, 6, 3, 1, 0, 2, 3, 0, 6, 4, 5};
constexpr int kAtlasColours = 9;

}  // namespace

void BanderoleMeshGenerator::Awake() { GenerateMesh(); }

std::vector<eng::Vec3> BanderoleMeshGenerator::Points() const {
  // Rules out a division by zero and sizes that are not a number.
  if (!std::isfinite(flagSize) || flagSize <= 0) {
    eng::log::Warn("banderole \"{}\": flagSize {} must be above 0; no flags", object().path(), flagSize);
    return {};
  }
  const double count = std::floor(double(glm::length(endPoint)) / double(flagSize));
  // Written as a negation so that a count that is not a number fails too. It has to precede the
  // conversion to int, which is undefined for values out of range.
  if (!(count <= kMaxPoints)) {
    eng::log::Warn("banderole \"{}\": {} flags of size {} are too many; no flags", object().path(), count, flagSize);
    return {};
  }
  // An end 5 units away with flagSize 0.5 gives 10 points and so 9 flags, about 0.56 apart along
  // the straight line.
  const int n = int(count);
  // A single point would make the division by n - 1 below a division by zero.
  if (n < 2) return {};
  std::vector<eng::Vec3> points(std::size_t(n), eng::Vec3(0.0f));
  for (int i = 1; i < n; ++i) {
    const float e = float(i) / float(n - 1);
    // The sine is 0 at both ends and 1 halfway, so the middle hangs the full dropDistance below
    // the straight line. Point 0 is left at the object's origin.
    points[std::size_t(i)] = endPoint * e + eng::Vec3(0, -dropDistance * std::sin(float(M_PI) * e), 0);
  }
  return points;
}

eng::MeshRef BanderoleMeshGenerator::BuildMesh() const {
  auto mesh = std::make_shared<eng::Mesh>();
  mesh->name = "banderole_" + std::to_string(std::llabs(static_cast<long long>(object().instanceId())));
  const std::vector<eng::Vec3> points = Points();
  eng::Rng rng(static_cast<std::uint32_t>(flagColorSeed));
  // Adding to i instead of subtracting from the unsigned size keeps the loop from running on an
  // empty list.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    // One draw per flag, in order: lengthening the string with the same seed leaves the colours of
    // the earlier flags unchanged.
    const int k = rng.Range(0, kAtlasColours);
    // Cells are counted four to a row, with rows going down the texture: k 6 is column 2, row 1, a
    // shift of (0.5, -0.25).
    const eng::Vec2 shift(kAtlasCell * float(k % 4), -kAtlasCell * float(k / 4));
    // Taken before this flag's vertices are added, so the template indices can be offset to them;
    // the third flag starts at 14.
    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    const eng::Vec3 along = points[i + 1] - points[i];
    for (int v = 0; v < kVerticesPerFlag; ++v) {
      const TemplateVertex& tv = kTemplate[std::size_t(v)];
      // The x of the template follows the slope of the segment, while y hangs straight down: at
      // flagSize 0.5 the pennant's tip is 0.4 units below the segment's middle.
      mesh->vertices.push_back(points[i] + along * tv.uv.x + eng::Vec3(0, tv.uv.y * flagSize, 0));
      mesh->uv.push_back(v >= kFirstPennantVertex ? tv.texture + shift : tv.texture);
    }
    for (std::uint32_t idx : kIndices) mesh->triangles.push_back(base + idx);
  }
  mesh->RecalculateBounds();
  return mesh;
}

void BanderoleMeshGenerator::GenerateMesh() {
  eng::MeshFilter* filter = GetComponent<eng::MeshFilter>();
  if (!filter) return;
  filter->setMesh(BuildMesh());
}
