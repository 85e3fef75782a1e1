// The frame's lights and the sun's shadow map: an orthographic depth pass around the main
// camera's view (else the first camera's), snapped to whole texels so that edges stay still
// while the camera moves. Only opaque shadow casters inside the light's volume are drawn.
#include "engine/render/gl_backend.h"
#include "engine/render/gl_state.h"
#include "engine/render/render_system.h"

#include <array>
#include <cmath>

namespace eng {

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
  const auto planes = [&] {
    const Mat4 t = glm::transpose(shadowMat);
    std::array<Vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& x : p) x /= glm::length(Vec3(x));
    return p;
  }();
  for (Renderer* r0 : rs.renderers()) {
    auto* mr = dynamic_cast<MeshRenderer*>(r0);
    if (!mr || !mr->castShadows || !mr->isActiveAndEnabled()) continue;
    MeshRef m = mr->drawnMesh();
    if (!m) continue;
    const MaterialRef mat = mr->sharedMaterial();
    if (mat && mat->blend != BlendMode::Opaque) continue;
    const Bounds b = mr->bounds();
    bool in = true;
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), b.center) + p.w + glm::dot(b.extents, glm::abs(Vec3(p))) < 0) { in = false; break; }
    if (!in) continue;
    gl::GpuMesh* g = s.Upload(m);
    if (!g) continue;
    gl::SetMat(s.depth["uMVP"], shadowMat * mr->transform().localToWorld());
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.shadowCasters;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
}

}  // namespace eng
