#pragma once
// A string of pennant flags from the object to `endPoint`, sagging in the middle: one segment of
// string with a triangular pennant per flag spacing, each pennant coloured from a 4 x 4 colour
// atlas by a generator seeded with `flagColorSeed`, so the same string always looks the same.
// Built when the object is created (the scene stores only the parameters); a spacing that is not
// a positive number, or one so small that the string would hold an absurd number of flags, is
// logged and builds an empty string.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/mesh.h"

#include <cstdint>

class BanderoleMeshGenerator : public eng::Component {
 public:
  static constexpr int kVerticesPerFlag = 7;
  static constexpr int kIndicesPerFlag = 18;
  static constexpr int kMaxPoints = 1024;  // points on one string; more is a broken value
  static constexpr float kAtlasCell = 0.25f;

  eng::Vec3 endPoint{0, 0, 1};  // the far end, relative to the object
  float dropDistance = 1;       // units the middle sags
  float flagSize = 0.5f;        // units between flags, and each flag's height scale
  std::int32_t flagColorSeed = 1234;

  // The points along the string (none below two).
  std::vector<eng::Vec3> Points() const;
  // The string's mesh from the fields; empty with fewer than two points.
  eng::MeshRef BuildMesh() const;
  // Builds the mesh into the object's MeshFilter.
  void GenerateMesh();

  void Awake() override;
};
