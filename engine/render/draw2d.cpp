/*
 * Collects the frame's 2D quads in one static list, stamping each with the innermost clip when it
 * is submitted, so later pushes and pops do not touch quads already queued.
 */
#include "engine/render/draw2d.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<Quad2D>& List() {
  static std::vector<Quad2D> q;
  return q;
}
std::vector<Rect>& Clips() {
  static std::vector<Rect> c;
  return c;
}
}  // namespace

void Draw2D::Quad(const Rect& r, const Color& c, TextureRef texture, const Rect& uv) {
  Quad({Vec2(r.XMin(), r.YMin()), Vec2(r.XMin(), r.YMax()), Vec2(r.XMax(), r.YMax()), Vec2(r.XMax(), r.YMin())},
       {Vec2(uv.XMin(), uv.YMin()), Vec2(uv.XMin(), uv.YMax()), Vec2(uv.XMax(), uv.YMax()), Vec2(uv.XMax(), uv.YMin())},
       c, std::move(texture));
}

void Draw2D::Quad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv, const Color& c,
                  TextureRef texture, float blur) {
  Quad2D q;
  q.corners = corners;
  q.uv = uv;
  q.color = c;
  q.texture = std::move(texture);
  // Plain quads get blur 0, so a stray value cannot split them into separate runs when drawn.
  q.blur = q.texture ? std::max(0.0f, blur) : 0.0f;
  if (!Clips().empty()) {
    q.clipped = true;
    q.clip = Clips().back();
  }
  List().push_back(std::move(q));
}

void Draw2D::PushClip(const Rect& r) {
  Rect n = Rect::FromMinMax(r.Min(), r.Max());
  if (!Clips().empty()) {
    const Rect& o = Clips().back();
    // Disjoint rectangles give an empty clip, not a negative one: 20..30 inside 0..10 has lo = 20,
    // hi = max(10, 20) = 20.
    Vec2 lo = glm::max(n.Min(), o.Min()), hi = glm::max(glm::min(n.Max(), o.Max()), lo);
    n = Rect::FromMinMax(lo, hi);
  }
  Clips().push_back(n);
}

void Draw2D::PopClip() {
  if (!Clips().empty()) Clips().pop_back();
}

const std::vector<Quad2D>& Draw2D::Quads() { return List(); }

void Draw2D::Clear() {
  List().clear();
  Clips().clear();
}

}  // namespace eng
