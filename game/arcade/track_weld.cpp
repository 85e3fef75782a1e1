/*
 * Combining leaves the vertices of neighbouring pieces separate; welding then makes their
 * triangles share corners. The weld changes its mesh in place, so give it the combined mesh and
 * not one that pieces share.
 */
#include "game/arcade/track_weld.h"

#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"

#include <cstdint>

void WeldVertices(eng::Mesh& mesh, float threshold) {
  std::vector<eng::Vec3> kept;
  std::vector<std::uint32_t> map(mesh.vertices.size());
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
    const eng::Vec3 p = mesh.vertices[v];
    // Compares with kept vertices only, so a chain does not collapse: at x 0, 0.3 and 0.6 with a
    // threshold of 0.1, the second folds onto the first (0.09) and the third (0.36) is kept.
    std::size_t k = 0;
    for (; k < kept.size(); ++k) {
      const eng::Vec3 d = kept[k] - p;
      if (glm::dot(d, d) < threshold) break;
    }
    if (k == kept.size()) kept.push_back(p);
    map[v] = static_cast<std::uint32_t>(k);
  }
  for (std::uint32_t& t : mesh.triangles) t = map[t];
  mesh.vertices = std::move(kept);
  // The per-vertex extras no longer line up with the welded list.
  mesh.uv.clear();
  mesh.colors.clear();
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  mesh.MarkChanged();
}

eng::MeshRef CombineTrackMeshes(eng::Object& track) {
  std::vector<eng::CombineInstance> parts;
  for (eng::MeshFilter* f : track.GetComponentsInChildren<eng::MeshFilter>(true)) {
    const eng::Object& o = f->object();
    if (!f->sharedMesh || o.GetComponent<eng::Collider>() || o.name() == "ring") continue;
    parts.push_back({f->sharedMesh, o.transform().localToWorld()});
  }
  return eng::CombineMeshes(parts);
}
