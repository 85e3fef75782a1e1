/*
 * Checks mesh geometry by arithmetic on the triangles: the built-in primitives, a mesh filled by
 * hand, and meshes combined under transforms. The main rule is the winding: the cross product of a
 * triangle's first two edges must point outward, for mirrored parts too.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Every triangle of a closed primitive winds clockwise seen from outside: its normal points
// away from the centre.
TEST(MeshTest, PrimitivesWindClockwiseFromOutside) {
  for (auto t : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
    const Mesh& m = *Primitive(t);
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(m.Valid());
    for (std::size_t i = 0; i < m.triangles.size(); i += 3) {
      const Vec3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]], c = m.vertices[m.triangles[i + 2]];
      const Vec3 n = glm::cross(b - a, c - a);
      // A triangle without area, such as one collapsed at a pole, has no normal to test.
      if (glm::length(n) < 1e-7f) continue;
      // The primitives are centred on the origin, so the triangle's own middle serves as the
      // outward direction.
      ASSERT_GT(glm::dot(n, (a + b + c) / 3.0f), 0.0f) << "triangle " << i / 3;
    }
  }
  const Mesh& plane = *Primitive(PrimitiveType::Plane);
  // The plane is not closed and has no outside, so its first triangle is checked to face up
  // instead.
  const Vec3 n = glm::cross(plane.vertices[plane.triangles[1]] - plane.vertices[plane.triangles[0]],
                            plane.vertices[plane.triangles[2]] - plane.vertices[plane.triangles[0]]);
  EXPECT_GT(n.y, 0.0f);
  EXPECT_EQ(Primitive(PrimitiveType::Sphere)->bounds().Size(), Vec3(1, 1, 1));
  EXPECT_EQ(Primitive(PrimitiveType::Capsule)->bounds().Size(), Vec3(1, 2, 1));
}

TEST(MeshTest, RunTimeMeshNormalsBoundsAndValidation) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  m.triangles = {0, 1, 2};
  m.RecalculateNormals();
  m.RecalculateBounds();
  // The edges (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1).
  EXPECT_EQ(m.normals[0], Vec3(0, 0, -1));
  EXPECT_EQ(m.bounds().Min(), Vec3(0, 0, 0));
  EXPECT_EQ(m.bounds().Max(), Vec3(1, 1, 0));
  std::string why;
  // Three vertices allow indices 0 to 2.
  m.triangles = {0, 1, 3};
  EXPECT_FALSE(m.Valid(&why));
  EXPECT_NE(why.find("out of range"), std::string::npos);
  // Two indices do not make a whole triangle.
  m.triangles = {0, 1};
  EXPECT_FALSE(m.Valid());
}

TEST(MeshTest, CombineMovesPartsAndKeepsMirroredFacesOutward) {
  CombineInstance a{Primitive(PrimitiveType::Cube), TRS({5, 0, 0}, kQuatIdentity, {1, 1, 1})};
  // A scale of -1 in x mirrors the cube and reverses its winding, so combining must turn its
  // triangles round again.
  CombineInstance b{Primitive(PrimitiveType::Cube), TRS({-5, 0, 0}, kQuatIdentity, {-1, 1, 1})};
  // The part without a mesh must be skipped and adds no vertices.
  MeshRef m = CombineMeshes({a, b, {nullptr, Mat4(1.0f)}});
  const std::size_t n = Primitive(PrimitiveType::Cube)->vertices.size();
  ASSERT_EQ(m->vertices.size(), 2 * n);
  EXPECT_EQ(m->bounds().Min(), Vec3(-5.5f, -0.5f, -0.5f));
  EXPECT_EQ(m->bounds().Max(), Vec3(5.5f, 0.5f, 0.5f));
  for (std::size_t i = 0; i < m->triangles.size(); i += 3) {
    const Vec3 p = m->vertices[m->triangles[i]], q = m->vertices[m->triangles[i + 1]], r = m->vertices[m->triangles[i + 2]];
    // Parts are joined in the order given and both have equally many indices, so the first half
    // belongs to the cube at x = 5. Each face is measured from the centre of its own cube.
    const Vec3 centre = i < m->triangles.size() / 2 ? Vec3(5, 0, 0) : Vec3(-5, 0, 0);
    ASSERT_GT(glm::dot(glm::cross(q - p, r - p), (p + q + r) / 3.0f - centre), 0.0f);
  }
}

}  // namespace
