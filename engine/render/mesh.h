#pragma once
// Triangle meshes: the built-in primitives and meshes built at run time. Front faces wind
// clockwise seen from outside (left-handed world). Meshes are shared by pointer; the renderer
// uploads a mesh again whenever its version changes.
#include "engine/math/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Mesh {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<Color> colors;  // empty: white
  std::vector<std::uint32_t> triangles;

  // Face normals averaged at shared vertices (weighted by face area).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }
  void Clear();
  // Call after editing the arrays so the renderer uploads them again.
  void MarkChanged() { ++version_; }
  std::uint64_t version() const { return version_; }
  // False (with the reason) when the arrays disagree or an index is out of range.
  bool Valid(std::string* why = nullptr) const;

 private:
  Bounds bounds_;
  std::uint64_t version_ = 1;
};

using MeshRef = std::shared_ptr<Mesh>;

// One part of a combined mesh: a mesh placed by a matrix.
struct CombineInstance {
  MeshRef mesh;
  Mat4 transform{1.0f};
};
// All parts in one mesh, vertices moved by their matrices (normals by the inverse transpose).
MeshRef CombineMeshes(const std::vector<CombineInstance>& parts);

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// Shared, built once: unit cube and sphere (diameter 1), capsule (height 2, radius 0.5) and
// cylinder (height 2, radius 0.5) about the y axis, plane 10 x 10 facing up, quad 1 x 1 facing -z.
MeshRef Primitive(PrimitiveType type);
// By name ("cube", "sphere", "capsule", "cylinder", "plane", "quad"); null for another name.
MeshRef PrimitiveByName(const std::string& name);

}  // namespace eng
