// The frame's lights and the sun's shadow map: an orthographic depth pass around the main
// camera's view (else the first camera's), snapped to whole texels so that edges stay still
// while the camera moves. Only opaque shadow casters inside the light's volume are drawn, and of
// those only the ones larger than a texel of the map whose shadow can fall inside the camera's
// view within the shadow distance; casters of one mesh go in one instanced draw.
#include "engine/render/gl_backend.h"
#include "engine/render/gl_state.h"
#include "engine/render/render_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace eng {

namespace {
// The six planes of a projection's volume, normals inwards and unit length.
std::array<Vec4, 6> Planes(const Mat4& m) {
  const Mat4 t = glm::transpose(m);
  std::array<Vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (auto& x : p) x /= glm::length(Vec3(x));
  return p;
}
}  // namespace

FrameLighting GlBackend::GatherLights(RenderSystem& rs) const {
  FrameLighting l;
  l.sun = rs.Sun();
  l.sunDir = l.sun ? l.sun->transform().forward() : SafeNormalize(Vec3(0.3f, -1.0f, 0.5f));
  l.sunColor = l.sun ? l.sun->color * l.sun->intensity : Color::Black();
  for (Light* p : rs.lights())
    if (p->lightType == LightType::Point && p->isActiveAndEnabled() && l.points.size() < 4) l.points.push_back(p);
  l.shadowDist = std::max(1.0f, QualitySettings::shadowDistance);
  return l;
}

void GlBackend::ShadowPass(RenderSystem& rs, FrameLighting& l) {
  GlState& s = *s_;
  RenderStats& stats = rs.stats_;
  Camera* shadowCam = Camera::main();
  if (!shadowCam && !rs.views_.empty()) shadowCam = rs.views_.front().first;
  Light* sun = l.sun;
  if (sun && shadowCam && sun->shadows != LightShadows::None && QualitySettings::shadows != ShadowQuality::Disable) {
    l.shadowMode = (sun->shadows == LightShadows::Soft && QualitySettings::shadows == ShadowQuality::All) ? 2 : 1;
  }
  if (!l.shadowMode) return;

  const int size = QualitySettings::ShadowMapSize();
  s.ShadowTarget(size);
  const float d = std::min(l.shadowDist, shadowCam->farClipPlane);
  const float th = std::tan(glm::radians(shadowCam->fieldOfView) * 0.5f);
  const float r = std::sqrt(std::pow(d * th * shadowCam->aspect(), 2.0f) + std::pow(d * th, 2.0f) + d * d * 0.25f);
  Vec3 centre = shadowCam->transform().position() + shadowCam->transform().forward() * (d * 0.5f);
  const Vec3 sunDir = l.sunDir;
  const Quat lr = LookRotation(sunDir, std::abs(sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
  const Mat4 lightView = glm::inverse(TRS(Vec3(0.0f), lr, Vec3(1.0f)));
  // Texel snapping keeps shadow edges still while the camera moves.
  Vec3 lc = TransformPoint(lightView, centre);
  const float step = 2.0f * r / static_cast<float>(size);
  lc.x = std::floor(lc.x / step) * step;
  lc.y = std::floor(lc.y / step) * step;
  const float back = 150.0f;
  const Mat4 proj = glm::orthoLH_NO(lc.x - r, lc.x + r, lc.y - r, lc.y + r, lc.z - r - back, lc.z + r);
  const Mat4 shadowMat = proj * lightView;
  l.shadowMat = shadowMat;
  l.texel = 1.0f / static_cast<float>(size);
  l.normalBias = step * 1.5f;

  glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
  glViewport(0, 0, size, size);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(s.depth.id);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glDisable(GL_CULL_FACE);
  const std::array<Vec4, 6> planes = Planes(shadowMat);
  // Across the light, the shadowed sphere is a disc of radius r round its centre.
  const Vec3 sphereCentre = TransformPoint(lightView, centre);
  // The camera's view up to the shadow distance: a caster's shadow must reach into it (with other
  // cameras drawing too, any caster of the map may show in theirs).
  const bool oneView = rs.views_.size() == 1 && rs.views_.front().first == shadowCam;
  std::array<Vec4, 6> view = Planes(shadowCam->projectionMatrix() * shadowCam->worldToCameraMatrix());
  const Vec3 fwd = shadowCam->transform().forward();
  view[5] = Vec4(-fwd, glm::dot(fwd, shadowCam->transform().position()) + d);
  std::vector<std::pair<gl::GpuMesh*, Mat4>> casters;
  for (Renderer* r0 : rs.renderers()) {
    auto* mr = dynamic_cast<MeshRenderer*>(r0);
    if (!mr || !mr->castShadows || !mr->isActiveAndEnabled()) continue;
    MeshRef m = mr->drawnMesh();
    if (!m) continue;
    const MaterialRef mat = mr->sharedMaterial();
    if (mat && mat->blend != BlendMode::Opaque) continue;
    const Bounds b = mr->bounds();
    const float radius = glm::length(b.extents);
    if (radius < step * 0.5f) continue;  // its shadow would be under a texel
    bool in = true;
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), b.center) + p.w + glm::dot(b.extents, glm::abs(Vec3(p))) < 0) { in = false; break; }
    if (!in) continue;
    const Vec3 lp = TransformPoint(lightView, b.center);
    if (glm::length(Vec2(lp) - Vec2(sphereCentre)) > r + radius) continue;
    // Its shadow runs from it along the light, at most to the far side of the shadowed sphere.
    const Vec3 tip = b.center + sunDir * std::max(0.0f, sphereCentre.z + r - lp.z);
    bool seen = true;
    for (const Vec4& p : view) {
      if (!oneView) break;
      if (std::max(glm::dot(Vec3(p), b.center), glm::dot(Vec3(p), tip)) + p.w < -radius) {
        seen = false;
        break;
      }
    }
    if (!seen) continue;
    gl::GpuMesh* g = s.Upload(m);
    if (!g) continue;
    casters.emplace_back(g, mr->transform().localToWorld());
  }
  std::stable_sort(casters.begin(), casters.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  s.instances.clear();
  for (const auto& c : casters) s.instances.push_back(c.second);
  glBindBuffer(GL_ARRAY_BUFFER, s.shadowInstVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(Mat4)), s.instances.data(), GL_STREAM_DRAW);
  gl::SetMat(s.depth["uViewProj"], shadowMat);
  for (std::size_t i = 0; i < casters.size();) {
    std::size_t j = i;
    while (j < casters.size() && casters[j].first == casters[i].first) ++j;
    gl::GpuMesh* g = casters[i].first;
    glBindVertexArray(g->vao);
    gl::PointInstances(s.shadowInstVbo, i);
    glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
    ++stats.drawCalls;
    stats.shadowCasters += static_cast<int>(j - i);
    i = j;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
}

}  // namespace eng
