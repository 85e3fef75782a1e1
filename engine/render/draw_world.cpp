/*
 * Groups submitted world-space quads by canvas in one static list, where the last canvas is the
 * open one.
 */
#include "engine/render/draw_world.h"

namespace eng {

namespace {
std::vector<WorldCanvasDraw>& List() {
  static std::vector<WorldCanvasDraw> l;
  return l;
}
}  // namespace

void DrawWorld::BeginCanvas(const Vec3& center, int layer) {
  WorldCanvasDraw c;
  c.center = center;
  c.layer = layer;
  List().push_back(std::move(c));
}

void DrawWorld::Quad(WorldQuad q) {
  // Corners 0 and 2 are opposite, so their midpoint is the quad's centre.
  if (List().empty()) BeginCanvas((q.corners[0] + q.corners[2]) * 0.5f, 0);
  List().back().quads.push_back(std::move(q));
}

const std::vector<WorldCanvasDraw>& DrawWorld::Canvases() { return List(); }

void DrawWorld::Clear() { List().clear(); }

}  // namespace eng
