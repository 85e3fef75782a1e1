/*
 * Maintains mesh arrays, joins several meshes into one and builds the primitive shapes. The shape
 * functions fill a Builder, which hands out vertex indices as vertices are added, and then move
 * its mesh into a shared pointer. Primitive keeps one mesh of each shape and gives the same
 * pointer to every caller. Triangles run clockwise seen from the front throughout, and both the
 * normals computed here and the mirroring step in CombineMeshes depend on that.
 */
#include "engine/render/mesh.h"

#include <cmath>

namespace eng {

// The name stays. The version still goes up, so a holder that compares versions notices that the
// mesh is now empty.
void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  triangles.clear();
  bounds_ = {};
  MarkChanged();
}

// The cross product's length is twice the triangle's area, so adding the raw products weights
// large faces more; normalising waits until all are summed. For corners (0,0,0), (0,1,0), (1,1,0)
// it gives (0,0,-1), the side from which they run clockwise.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0.0f));
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    auto a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // Triangles with an index out of range are skipped, so this can run on a mesh that Valid would
    // reject.
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) n = SafeNormalize(n);
  MarkChanged();
}

// Leaves the version alone, as the arrays themselves do not change. Bounds do not follow edits to
// the vertices: call this, or SetBounds, afterwards.
void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = vertices[0], hi = vertices[0];
  for (const Vec3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

// Normals, uv and colors may each be empty, but a filled array must match the vertices one to one.
// The first mismatch found is the one reported, and why may be null.
bool Mesh::Valid(std::string* why) const {
  auto fail = [why](const char* w) {
    if (why) *why = w;
    return false;
  };
  if (!normals.empty() && normals.size() != vertices.size()) return fail("normals and vertices differ in count");
  if (!uv.empty() && uv.size() != vertices.size()) return fail("uv and vertices differ in count");
  if (!colors.empty() && colors.size() != vertices.size()) return fail("colors and vertices differ in count");
  if (triangles.size() % 3 != 0) return fail("the triangle list is not a multiple of 3");
  for (auto t : triangles)
    if (t >= vertices.size()) return fail("a triangle index is out of range");
  return true;
}

MeshRef CombineMeshes(const std::vector<CombineInstance>& parts) {
  auto out = std::make_shared<Mesh>();
  out->name = "Combined Mesh";
  // Settled before any vertex is copied: one coloured part means the parts without colours must
  // add white, or colours and vertices would fall out of step.
  bool anyColors = false;
  std::size_t vertexCount = 0, indexCount = 0;
  for (auto& p : parts) {
    if (p.mesh && !p.mesh->colors.empty()) anyColors = true;
    if (p.mesh) vertexCount += p.mesh->vertices.size(), indexCount += p.mesh->triangles.size();
  }
  // Sized once: grown by doubling, the arrays would hold up to twice what they use for the
  // mesh's whole life.
  out->vertices.reserve(vertexCount);
  out->normals.reserve(vertexCount);
  out->uv.reserve(vertexCount);
  if (anyColors) out->colors.reserve(vertexCount);
  out->triangles.reserve(indexCount);
  for (auto& p : parts) {
    // Null and invalid parts are left out without a message; the sizes reserved above may then be
    // larger than needed.
    if (!p.mesh || !p.mesh->Valid()) continue;
    const Mesh& m = *p.mesh;
    // Indices shift by the vertices already present: after a cube of 24, index 0 of the next part
    // becomes 24.
    const auto base = static_cast<std::uint32_t>(out->vertices.size());
    // Keeps normals at right angles to the surface under uneven scale. With x doubled, the normal
    // (1,1,0) becomes (0.5,1,0), which is still perpendicular to the edge (1,-1,0) stretched to
    // (2,-1,0).
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(p.transform)));
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      out->vertices.push_back(TransformPoint(p.transform, m.vertices[i]));
      out->normals.push_back(m.normals.empty() ? Vec3(0, 1, 0) : SafeNormalize(nm * m.normals[i]));
      out->uv.push_back(m.uv.empty() ? Vec2(0.0f) : m.uv[i]);
      if (anyColors) out->colors.push_back(m.colors.empty() ? Color::White() : m.colors[i]);
    }
    // A mirroring matrix turns the winding inside out; swap two corners to keep front faces.
    const bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0;
    // Written as i + 2 < size because size - 2 would wrap round for an empty list.
    for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
      out->triangles.push_back(base + m.triangles[i]);
      out->triangles.push_back(base + m.triangles[mirrored ? i + 2 : i + 1]);
      out->triangles.push_back(base + m.triangles[mirrored ? i + 1 : i + 2]);
    }
  }
  out->RecalculateBounds();
  return out;
}

namespace {

struct Builder {
  Mesh m;
  std::uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& t) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(t);
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
  }
  // Corners given clockwise seen from the front.
  void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.triangles.insert(m.triangles.end(), {a, b, c});
  }
  // Splits along the diagonal a to c, so the corners must go round in order; both halves keep the
  // winding of the whole.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
};

// Faces share no corners: 6 times 4 gives 24 vertices, each with its own face's normal, which
// keeps the edges sharp.
MeshRef Cube() {
  Builder b;
  // Each face: normal, and two axes u (right) and v (up) as seen from outside.
  const Vec3 faces[6][3] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  for (auto& f : faces) {
    Vec3 n = f[0], u = f[1], v = f[2];
    Vec3 c = n * 0.5f;
    auto p0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
    auto p1 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
    auto p2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
    auto p3 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
    b.Quad(p0, p1, p2, p3);
  }
  b.m.name = "Cube";
  b.m.RecalculateBounds();
  return std::make_shared<Mesh>(std::move(b.m));
}

// A surface of revolution about y: profile points (radius, height) from bottom to top.
MeshRef Lathe(const std::vector<Vec2>& profile, int segments, const char* name) {
  Builder b;
  const int rows = static_cast<int>(profile.size());
  for (int r = 0; r < rows; ++r)
    for (int s = 0; s <= segments; ++s) {
      // The last column stands where the first does but is a separate set of vertices, so u can
      // reach 1 there instead of jumping back to 0 within a face.
      float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 p(std::sin(a) * profile[r].x, profile[r].y, std::cos(a) * profile[r].x);
      b.Vertex(p, Vec3(0.0f), {static_cast<float>(s) / segments, static_cast<float>(r) / (rows - 1)});
    }
  auto idx = [segments](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
  for (int r = 0; r + 1 < rows; ++r)
    for (int s = 0; s < segments; ++s) {
      // Angle grows from +z towards +x: seen from outside that is right to left.
      auto a = idx(r, s), bb = idx(r, s + 1), c = idx(r + 1, s + 1), d = idx(r + 1, s);
      // At a pole the ring shrinks to a point and one triangle of each cell has no area. Skipping
      // those leaves the sphere 12 * 24 * 2 - 48 = 528 triangles.
      if (profile[r].x > 1e-6f) b.Tri(a, bb, c);
      if (profile[r + 1].x > 1e-6f) b.Tri(a, c, d);
    }
  b.m.name = name;
  b.m.RecalculateNormals();
  b.m.RecalculateBounds();
  return std::make_shared<Mesh>(std::move(b.m));
}

MeshRef Sphere() {
  std::vector<Vec2> prof;
  const int rings = 12;
  for (int i = 0; i <= rings; ++i) {
    float t = -kPi / 2 + kPi * static_cast<float>(i) / rings;
    prof.push_back({0.5f * std::cos(t), 0.5f * std::sin(t)});
  }
  // The cosine at a pole is not exactly 0 in floating point; setting it makes the ring's vertices
  // meet in one point.
  prof.front().x = 0;
  prof.back().x = 0;
  return Lathe(prof, 24, "Sphere");
}

// Two half spheres moved apart by 1. Both contain a ring of radius 0.5, at heights -0.5 and 0.5,
// and Lathe joins those two rings into the straight wall.
MeshRef Capsule() {
  std::vector<Vec2> prof;
  const int half = 6;
  for (int i = 0; i <= half; ++i) {
    float t = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / half;
    prof.push_back({0.5f * std::cos(t), -0.5f + 0.5f * std::sin(t)});
  }
  for (int i = 0; i <= half; ++i) {
    float t = (kPi / 2) * static_cast<float>(i) / half;
    prof.push_back({0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
  }
  prof.front().x = 0;
  prof.back().x = 0;
  return Lathe(prof, 24, "Capsule");
}

MeshRef Cylinder() {
  // Side and caps as separate rings so the edges stay sharp.
  Builder b;
  const int seg = 24;
  for (int s = 0; s <= seg; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / seg;
    Vec3 n(std::sin(a), 0, std::cos(a));
    b.Vertex(n * 0.5f + Vec3(0, -1, 0), n, {static_cast<float>(s) / seg, 0});
    b.Vertex(n * 0.5f + Vec3(0, 1, 0), n, {static_cast<float>(s) / seg, 1});
  }
  for (int s = 0; s < seg; ++s) {
    // Vertices alternate bottom and top, so column s owns 2s and 2s + 1 and the next column the
    // two after. The order of the two pushes above must stay as it is.
    std::uint32_t a = 2 * s, c = 2 * s + 1, d = 2 * s + 3, e = 2 * s + 2;
    b.Tri(a, e, c);
    b.Tri(c, e, d);
  }
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? 1.0f : -1.0f;
    Vec3 n(0, y, 0);
    auto centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(b.m.vertices.size());
    for (int s = 0; s <= seg; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / seg;
      b.Vertex({std::sin(a) * 0.5f, y, std::cos(a) * 0.5f}, n, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
    }
    for (int s = 0; s < seg; ++s) {
      // The angle runs clockwise seen from above, so the top cap takes the ring in order and the
      // bottom cap, seen from below, in reverse.
      if (cap) b.Tri(centre, first + s, first + s + 1);
      else b.Tri(centre, first + s + 1, first + s);
    }
  }
  b.m.name = "Cylinder";
  b.m.RecalculateBounds();
  return std::make_shared<Mesh>(std::move(b.m));
}

// Cells need (cells + 1) squared vertices: 121 for the plane, 4 for the quad. The second axis is z
// when facing up and y otherwise, and the same index order faces the right way in both cases.
MeshRef Grid(float size, int cells, bool facingUp, const char* name) {
  Builder b;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
      float x = (u - 0.5f) * size, y = (v - 0.5f) * size;
      if (facingUp) b.Vertex({x, 0, y}, {0, 1, 0}, {u, v});
      else b.Vertex({x, y, 0}, {0, 0, -1}, {u, v});
    }
  auto idx = [cells](int i, int j) { return static_cast<std::uint32_t>(j * (cells + 1) + i); };
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) b.Quad(idx(i, j), idx(i, j + 1), idx(i + 1, j + 1), idx(i + 1, j));
  b.m.name = name;
  b.m.RecalculateBounds();
  return std::make_shared<Mesh>(std::move(b.m));
}

}  // namespace

// The first call builds all six shapes, whichever is asked for. The meshes are shared, so editing
// one changes it for every user.
MeshRef Primitive(PrimitiveType type) {
  static const MeshRef cube = Cube(), sphere = Sphere(), capsule = Capsule(), cylinder = Cylinder(),
                       plane = Grid(10, 10, true, "Plane"), quad = Grid(1, 1, false, "Quad");
  switch (type) {
    case PrimitiveType::Cube: return cube;
    case PrimitiveType::Sphere: return sphere;
    case PrimitiveType::Capsule: return capsule;
    case PrimitiveType::Cylinder: return cylinder;
    case PrimitiveType::Plane: return plane;
    case PrimitiveType::Quad: return quad;
  }
  return cube;
}

// The match is exact and case-sensitive: "Cube" gives null.
MeshRef PrimitiveByName(const std::string& name) {
  static const std::pair<const char*, PrimitiveType> names[] = {
      {"cube", PrimitiveType::Cube},         {"sphere", PrimitiveType::Sphere}, {"capsule", PrimitiveType::Capsule},
      {"cylinder", PrimitiveType::Cylinder}, {"plane", PrimitiveType::Plane},   {"quad", PrimitiveType::Quad}};
  for (auto& [n, t] : names)
    if (name == n) return Primitive(t);
  return nullptr;
}

}  // namespace eng
