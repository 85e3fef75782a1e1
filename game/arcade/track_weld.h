#pragma once
// The race track's run-time collider: its pieces' meshes combined in world space and welded, so
// the car rolls over the seams between pieces instead of catching on doubled edges.
#include "engine/render/mesh.h"

#include <vector>

namespace eng {
class Object;
}

// Folds every vertex onto the first vertex kept before it whose squared distance is below
// `threshold` (a squared distance, not a length), keeping the first-seen order, then remaps the
// triangles and recalculates normals and bounds.
void WeldVertices(eng::Mesh& mesh, float threshold);

// Every mesh filter under `track` in world space, in hierarchy order; a filter whose object
// carries a collider of its own, or is named "ring", adds nothing.
eng::MeshRef CombineTrackMeshes(eng::Object& track);
