/*
 * Turns a list of points into a flat strip of triangles facing the camera. BuildGeometry and
 * bounds both start from WorldPoints, which moves the points to world space and repeats the first
 * one to close a loop. WidthAt and ColorAt then give the look at a place between 0 and 1 along the
 * line. Nothing is cached, so a changed point or width shows in the next call.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/math/json.h"

#include <algorithm>

namespace eng {

// One material, built on the first call and shared, so a change to it shows wherever it is used.
// The queue is set by hand because assigning blend leaves it at 2000.
MaterialRef LineRenderer::defaultMaterial() const {
  static const MaterialRef m = [] {
    auto mat = std::make_shared<Material>("Particles");
    mat->name = "Default-Line";
    mat->blend = BlendMode::Transparent;
    mat->renderQueue = 3000;
    return mat;
  }();
  return m;
}

// The clamp comes before the cast: -1 cast to size_t would ask for an enormous array.
void LineRenderer::setPositionCount(int n) { positions.resize(static_cast<std::size_t>(std::max(0, n))); }

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) {
    log::Error("{}: line position {} out of range (count {})", name(), index, positionCount());
    return;
  }
  positions[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    log::Error("{}: line position {} out of range (count {})", name(), index, positionCount());
    return Vec3(0.0f);
  }
  return positions[static_cast<std::size_t>(index)];
}

float LineRenderer::WidthAt(float t) const {
  t = Clamp01(t);
  return std::max(0.0f, widthCurve.KeyCount() > 0 ? widthCurve.Evaluate(t) : startWidth + (endWidth - startWidth) * t);
}

Color LineRenderer::ColorAt(float t) const {
  const bool grad = !colorGradient.ColorKeys().empty() || !colorGradient.AlphaKeys().empty();
  return grad ? colorGradient.Evaluate(Clamp01(t)) : Lerp(startColor, endColor, t);
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
  std::vector<Vec3> pts = positions;
  if (!useWorldSpace) {
    const Mat4 l2w = transform().localToWorld();
    for (Vec3& p : pts) p = TransformPoint(l2w, p);
  }
  // Done after the transform so the copy is in world space too. BuildGeometry's closed flag must
  // use the same condition: 4 points become 5 here.
  if (loop && pts.size() > 2) pts.push_back(pts.front());
  return pts;
}

Bounds LineRenderer::bounds() const {
  const std::vector<Vec3> pts = WorldPoints();
  if (pts.empty()) return Bounds(transform().position(), Vec3(0.0f));
  Bounds b(pts.front(), Vec3(0.0f));
  for (const Vec3& p : pts) b.Encapsulate(p);
  float widest = widthCurve.KeyCount() > 0 ? 0.0f : std::max(startWidth, endWidth);
  for (const Keyframe& k : widthCurve.Keys()) widest = std::max(widest, k.value);
  b.Expand(std::max(0.0f, widest));
  return b;
}

bool LineRenderer::BuildGeometry(const Vec3& camPos, const Quat& camRot, Mesh& out) const {
  const std::vector<Vec3> pts = WorldPoints();
  const std::size_t n = pts.size();
  if (n < 2) return false;
  // Distance along the line gives each point its place between start (0) and end (1).
  std::vector<float> along(n, 0.0f);
  // Points at x = 0, 1 and 4 give 0, 1 and 4, so t below becomes 0, 0.25 and 1.
  for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
  const float total = along.back();
  const Vec3 camUp = camRot * Vec3(0, 1, 0);
  const bool closed = loop && positions.size() > 2;
  Vec3 lastSide = camRot * Vec3(1, 0, 0);
  for (std::size_t i = 0; i < n; ++i) {
    // The tangent averages the two segments meeting here; a closed line wraps around.
    Vec3 prev = i > 0 ? pts[i - 1] : (closed ? pts[n - 2] : pts[i]);
    // On a closed line pts[n - 1] repeats pts[0], so the neighbours across the joint are pts[1]
    // and pts[n - 2]; taking the copy itself would give a segment of no length.
    Vec3 next = i + 1 < n ? pts[i + 1] : (closed ? pts[1] : pts[i]);
    Vec3 tangent = SafeNormalize(SafeNormalize(next - pts[i]) + SafeNormalize(pts[i] - prev));
    // Where the line doubles straight back the two directions cancel out, leaving no tangent to
    // work with.
    if (glm::length(tangent) < 0.5f) tangent = SafeNormalize(next - prev);
    Vec3 side = glm::cross(tangent, camPos - pts[i]);
    // The cross product vanishes when the camera looks along the line; the camera's up axis then
    // picks a side, and failing that the previous point's side keeps the strip from twisting.
    if (glm::length(side) < 1e-6f) side = glm::cross(tangent, camUp);
    side = glm::length(side) < 1e-6f ? lastSide : glm::normalize(side);
    lastSide = side;
    // Points that all coincide have no length to divide by, so they are spaced by index.
    const float t = total > 0.0f ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
    const float h = 0.5f * WidthAt(t);
    const Color c = ColorAt(t);
    const Vec3 normal = SafeNormalize(camPos - pts[i]);
    out.vertices.push_back(pts[i] - side * h);
    out.vertices.push_back(pts[i] + side * h);
    out.uv.insert(out.uv.end(), {Vec2(t, 0), Vec2(t, 1)});
    out.normals.insert(out.normals.end(), {normal, normal});
    out.colors.insert(out.colors.end(), {c, c});
  }
  // Skips what the mesh held before this call: 10 old vertices and 3 points make 16, and 16 - 6 =
  // 10. Point i owns vertices base + 2i and base + 2i + 1.
  const auto base = static_cast<std::uint32_t>(out.vertices.size() - 2 * n);
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    const std::uint32_t a = base + 2 * i;
    out.triangles.insert(out.triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  return true;
}

TWK_COMPONENT(LineRenderer) {
  t.field("materials", &LineRenderer::sharedMaterials)
      .field("positions", &LineRenderer::positions)
      .field("useWorldSpace", &LineRenderer::useWorldSpace)
      .field("loop", &LineRenderer::loop)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("widthCurve", &LineRenderer::widthCurve)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor)
      .field("colorGradient", &LineRenderer::colorGradient);
}

}  // namespace eng
