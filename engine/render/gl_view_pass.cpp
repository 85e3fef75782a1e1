// The camera views: each camera's viewport is cleared (colour, sky or depth) and its culled list
// drawn with the lit program, opaque items front to back and transparent ones, world-space
// canvases among them, back to front.
#include "engine/render/draw_world.h"
#include "engine/render/gl_backend.h"
#include "engine/render/gl_state.h"
#include "engine/render/render_system.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace eng {

namespace {

struct DrawItem {
  Renderer* r;
  gl::GpuMesh* mesh;  // null for dynamic geometry
  Mat4 model;
  MaterialRef mat;
  float dist;
  int worldCanvas = -1;  // index into DrawWorld::Canvases(), for world-space interface items
};

// World-space canvases sort as transparent items (queue 3000).
const MaterialRef& WorldUIMaterial() {
  static const MaterialRef m = [] {
    auto mat = std::make_shared<Material>("Unlit");
    mat->blend = BlendMode::Transparent;
    mat->renderQueue = 3000;
    return mat;
  }();
  return m;
}

void ApplyBlend(BlendMode b) {
  if (b == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  } else {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (b == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

// One world-space canvas with the lit program bound: unlit, unfogged, both faces, blended over
// the scene and depth-tested without writing depth; runs of one texture go in one call.
void DrawWorldCanvas(GlState& s, gl::Program& p, const WorldCanvasDraw& wc, RenderStats& stats) {
  ApplyBlend(BlendMode::Transparent);
  glDisable(GL_CULL_FACE);
  glUniform1i(p["uLit"], 0);
  glUniform1i(p["uFogMode"], 0);
  glUniform4f(p["uColor"], 1, 1, 1, 1);
  glUniform3f(p["uEmission"], 0, 0, 0);
  glUniform1f(p["uCutoff"], 0.0f);
  glUniform4f(p["uMainST"], 1, 1, 0, 0);
  glUniform1i(p["uReceiveShadows"], 0);
  gl::SetMat(p["uModel"], Mat4(1.0f));
  glBindVertexArray(s.dynVao);
  std::vector<std::uint32_t> idx;
  std::size_t i = 0;
  while (i < wc.quads.size()) {
    const TextureRef& tex = wc.quads[i].texture;
    s.scratch.clear();
    idx.clear();
    std::size_t j = i;
    for (; j < wc.quads.size() && wc.quads[j].texture == tex; ++j) {
      const WorldQuad& q = wc.quads[j];
      const auto base = static_cast<std::uint32_t>(s.scratch.size());
      for (std::size_t k = 0; k < 4; ++k)
        s.scratch.push_back({q.corners[k], Vec3(0, 0, -1), q.uv[k], q.colors[k].ToVec4()});
      idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    glBindTexture(GL_TEXTURE_2D, s.Tex(tex));
    glUniform1i(p["uHasTex"], tex ? 1 : 0);
    glUniform1i(p["uTexAlpha"], tex && tex->format == TextureFormat::R8 ? 1 : 0);
    glBindBuffer(GL_ARRAY_BUFFER, s.dynVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.scratch.size() * sizeof(gl::Vertex)), s.scratch.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.dynIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    i = j;
  }
  glEnable(GL_CULL_FACE);
}

// Opaque items first (front to back), then transparent ones back to front; dynamic geometry is
// built into `dynamic` in item order.
std::vector<DrawItem> CollectItems(GlState& s, const Camera& cam, const std::vector<Renderer*>& list,
                                   std::vector<std::pair<Renderer*, Mesh>>& dynamic) {
  const Vec3 camPos = cam.transform().position();
  std::vector<DrawItem> items;
  dynamic.reserve(8);
  for (Renderer* r : list) {
    const float dist = glm::length(r->bounds().center - camPos);
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      MeshRef m = mr->drawnMesh();
      if (!m) continue;
      gl::GpuMesh* g = s.Upload(m);
      if (!g) continue;
      const Mat4 model = mr->transform().localToWorld();
      if (mr->sharedMaterials.empty()) items.push_back({r, g, model, Material::Default(), dist});
      for (auto& mat : mr->sharedMaterials) items.push_back({r, g, model, mat ? mat : Material::Default(), dist});
    } else {
      Mesh geo;
      MaterialRef mat = GlBackend::BuildForView(*r, cam, geo);
      if (!mat) continue;
      dynamic.emplace_back(r, std::move(geo));
      items.push_back({r, nullptr, Mat4(1.0f), std::move(mat), dist});
    }
  }
  const auto& worldCanvases = DrawWorld::Canvases();
  for (std::size_t i = 0; i < worldCanvases.size(); ++i) {
    const WorldCanvasDraw& wc = worldCanvases[i];
    if (wc.quads.empty()) continue;
    if (wc.layer >= 0 && wc.layer < 32 && !(cam.cullingMask & (1u << wc.layer))) continue;
    items.push_back({nullptr, nullptr, Mat4(1.0f), WorldUIMaterial(), glm::length(wc.center - camPos),
                     static_cast<int>(i)});
  }
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.mat->renderQueue != b.mat->renderQueue) return a.mat->renderQueue < b.mat->renderQueue;
    const bool ta = a.mat->renderQueue >= 2500;
    return ta ? a.dist > b.dist : a.dist < b.dist;
  });
  return items;
}

int FogModeIndex(const RenderSettings& set) {
  return !set.fog ? 0 : set.fogMode == FogMode::Linear ? 1 : set.fogMode == FogMode::Exponential ? 2 : 3;
}

// The lit program's per-view uniforms: camera, sun, ambient, fog, shadow map and point lights.
void SetViewUniforms(GlState& s, const Mat4& vp, const Vec3& camPos, const FrameLighting& l) {
  const RenderSettings& set = RenderSettings::Get();
  gl::Program& p = s.lit;
  glUseProgram(p.id);
  gl::SetMat(p["uViewProj"], vp);
  gl::SetVec3(p["uCamPos"], camPos);
  gl::SetVec3(p["uSunDir"], l.sunDir);
  gl::SetRgb(p["uSunColor"], l.sunColor);
  glUniform1i(p["uAmbientMode"], set.ambientMode == AmbientMode::Trilight ? 1 : 0);
  gl::SetRgb(p["uAmbFlat"], set.ambientLight, set.ambientIntensity);
  gl::SetRgb(p["uAmbSky"], set.ambientSkyColor, set.ambientIntensity);
  gl::SetRgb(p["uAmbEquator"], set.ambientEquatorColor, set.ambientIntensity);
  gl::SetRgb(p["uAmbGround"], set.ambientGroundColor, set.ambientIntensity);
  glUniform1i(p["uFogMode"], FogModeIndex(set));
  gl::SetRgb(p["uFogColor"], set.fogColor);
  glUniform3f(p["uFogParams"], set.fogDensity, set.fogStartDistance, set.fogEndDistance);
  glUniform1i(p["uShadowMode"], l.shadowMode);
  glUniform1f(p["uShadowStrength"], l.sun ? Clamp01(l.sun->shadowStrength) : 0.0f);
  gl::SetMat(p["uShadowMat"], l.shadowMat);
  glUniform1f(p["uShadowTexel"], l.texel);
  glUniform1f(p["uNormalBias"], l.normalBias);
  glUniform1f(p["uShadowDistance"], l.shadowDist);
  glUniform1i(p["uPointCount"], static_cast<int>(l.points.size()));
  for (std::size_t i = 0; i < l.points.size(); ++i) {
    const Vec3 lp = l.points[i]->transform().position();
    const std::string idx = "[" + std::to_string(i) + "]";
    glUniform4f(p[("uPointPos" + idx).c_str()], lp.x, lp.y, lp.z, std::max(0.01f, l.points[i]->range));
    gl::SetRgb(p[("uPointColor" + idx).c_str()], l.points[i]->color, l.points[i]->intensity);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, l.shadowMode ? s.shadowTex : 0);
  glUniform1i(p["uShadowMap"], 1);
  glUniform1i(p["uTex"], 0);
  glActiveTexture(GL_TEXTURE0);
}

// The material's uniforms on the lit program.
void SetMaterial(GlState& s, gl::Program& p, const Material& m, const Renderer& r) {
  ApplyBlend(m.blend);
  const bool lit = m.shader == "Standard";
  glUniform1i(p["uLit"], lit ? 1 : 0);
  const Color c = m.color();
  glUniform4f(p["uColor"], c.r, c.g, c.b, c.a);
  gl::SetRgb(p["uEmission"], m.GetColor("_EmissionColor"));
  glUniform1f(p["uCutoff"], m.HasProperty("_Cutoff") ? m.GetFloat("_Cutoff") : 0.001f);
  TextureRef tex = m.mainTexture();
  glBindTexture(GL_TEXTURE_2D, s.Tex(tex));
  glUniform1i(p["uHasTex"], tex ? 1 : 0);
  glUniform1i(p["uTexAlpha"], tex && tex->format == TextureFormat::R8 ? 1 : 0);
  const Vec2 sc = m.GetTextureScale("_MainTex"), of = m.mainTextureOffset();
  glUniform4f(p["uMainST"], sc.x, sc.y, of.x, of.y);
  glUniform1i(p["uReceiveShadows"], r.receiveShadows ? 1 : 0);
}

// Geometry built for this view, streamed and drawn double-sided.
void DrawDynamic(GlState& s, const Mesh& geo) {
  gl::FillVertices(geo, s.scratch);
  glBindVertexArray(s.dynVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.dynVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.scratch.size() * sizeof(gl::Vertex)), s.scratch.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.dynIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geo.triangles.size() * 4), geo.triangles.data(), GL_STREAM_DRAW);
  glDisable(GL_CULL_FACE);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geo.triangles.size()), GL_UNSIGNED_INT, nullptr);
  glEnable(GL_CULL_FACE);
}

}  // namespace

MaterialRef GlBackend::BuildForView(const Renderer& r, const Camera& cam, Mesh& geo) {
  if (!r.BuildGeometry(cam.transform().position(), cam.transform().rotation(), geo) || geo.triangles.empty())
    return nullptr;
  return r.sharedMaterial() ? r.sharedMaterial() : r.defaultMaterial();
}

GlBackend::DepthRange GlBackend::CameraViews(RenderSystem& rs, const FrameLighting& light) {
  GlState& s = *s_;
  s.current = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, s.targets[0].fbo);
  glViewport(0, 0, s.w, s.h);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  DepthRange depth;
  for (auto& [cam, list] : rs.views_) {
    const int vx = static_cast<int>(cam->rect.x * s.w), vy = static_cast<int>(cam->rect.y * s.h);
    const int vw = std::max(1, static_cast<int>(cam->rect.width * s.w)), vh = std::max(1, static_cast<int>(cam->rect.height * s.h));
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    depth.nearPlane = cam->nearClipPlane;
    depth.farPlane = cam->farClipPlane;
    ClearView(*cam, light, rs.stats_);
    DrawView(*cam, list, light, rs.stats_);
    ApplyBlend(BlendMode::Opaque);
    glDisable(GL_SCISSOR_TEST);
  }
  return depth;
}

void GlBackend::ClearView(const Camera& cam, const FrameLighting& light, RenderStats& stats) {
  GlState& s = *s_;
  const RenderSettings& set = RenderSettings::Get();
  glDepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClearFlags::SolidColor:
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Skybox: {
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      glUseProgram(s.sky.id);
      const Material* sm = set.skybox.get();
      gl::SetMat(s.sky["uInvViewProj"], glm::inverse(cam.projectionMatrix() * cam.worldToCameraMatrix()));
      auto skyCol = [&](const char* n, Color def) { return sm && sm->HasProperty(n) ? sm->GetColor(n) : def; };
      gl::SetRgb(s.sky["uSky"], skyCol("_SkyColor", {0.32f, 0.56f, 0.88f, 1}));
      // Without a sky material the horizon takes the fog colour, so distant ground fades into it.
      gl::SetRgb(s.sky["uHorizon"], skyCol("_HorizonColor", set.fog ? set.fogColor : Color{0.78f, 0.87f, 0.95f, 1}));
      gl::SetRgb(s.sky["uGround"], skyCol("_GroundColor", {0.42f, 0.42f, 0.42f, 1}));
      glUniform1f(s.sky["uExposure"], sm && sm->HasProperty("_Exposure") ? sm->GetFloat("_Exposure") : 1.0f);
      glUniform1f(s.sky["uRotation"], sm ? sm->GetFloat("_Rotation") : 0.0f);
      TextureRef st = sm ? sm->mainTexture() : nullptr;
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, s.Tex(st));
      glUniform1i(s.sky["uTex"], 0);
      glUniform1i(s.sky["uHasTex"], st ? 1 : 0);
      gl::SetVec3(s.sky["uSunDir"], light.sunDir);
      gl::SetRgb(s.sky["uSunColor"], light.sunColor);
      glBindVertexArray(s.emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats.drawCalls;
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_CULL_FACE);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
}

void GlBackend::DrawView(const Camera& cam, const std::vector<Renderer*>& list, const FrameLighting& light,
                         RenderStats& stats) {
  GlState& s = *s_;
  std::vector<std::pair<Renderer*, Mesh>> dynamic;
  const std::vector<DrawItem> items = CollectItems(s, cam, list, dynamic);
  SetViewUniforms(s, cam.projectionMatrix() * cam.worldToCameraMatrix(), cam.transform().position(), light);
  gl::Program& p = s.lit;
  const int fogMode = FogModeIndex(RenderSettings::Get());
  const auto& worldCanvases = DrawWorld::Canvases();
  std::size_t dyn = 0;
  for (const DrawItem& it : items) {
    if (it.worldCanvas >= 0) {
      DrawWorldCanvas(s, p, worldCanvases[static_cast<std::size_t>(it.worldCanvas)], stats);
      glUniform1i(p["uFogMode"], fogMode);
      continue;
    }
    SetMaterial(s, p, *it.mat, *it.r);
    gl::SetMat(p["uModel"], it.model);
    if (it.mesh) {
      glBindVertexArray(it.mesh->vao);
      glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
    } else {
      while (dyn < dynamic.size() && dynamic[dyn].first != it.r) ++dyn;
      if (dyn >= dynamic.size()) {
        dyn = 0;
        while (dyn < dynamic.size() && dynamic[dyn].first != it.r) ++dyn;
        if (dyn >= dynamic.size()) continue;
      }
      DrawDynamic(s, dynamic[dyn].second);
    }
    ++stats.drawCalls;
  }
}

}  // namespace eng
