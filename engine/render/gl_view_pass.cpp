// The camera views: each camera's viewport is cleared (colour or depth) and its culled list
// drawn with the lit program's variants, opaque items first and transparent ones, world-space
// canvases among them, back to front; a sky goes in after the opaque items, on the far plane.
// Opaque items sharing a variant, material and mesh are one instanced draw (each batch placed at
// its nearest member, nearest first, so the depth test still spares most hidden pixels);
// transparent ones only when they are neighbours in the back-to-front order.
#include "engine/render/draw_world.h"
#include "engine/render/gl_backend.h"
#include "engine/render/gl_state.h"
#include "engine/render/render_system.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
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
  int dynamic = -1;      // index into the view's built geometry
  gl::LitVariant variant;
  int state = -1;        // index into the view's material states
};

// A material's values as the lit program reads them, read once a view. Materials are often
// separate copies with the same values (every placed object its own); equal states draw as one.
struct MatState {
  std::string shader;
  BlendMode blend = BlendMode::Opaque;
  int queue = 2000;
  Color color, emission;
  bool hasCutoff = false;
  float cutoff = 0;
  TextureRef texture;
  Vec4 st{1, 1, 0, 0};
  bool operator==(const MatState&) const = default;
};

class MatStates {
 public:
  int Of(const Material& m) {
    auto [it, fresh] = byMaterial_.try_emplace(&m, -1);
    if (!fresh) return it->second;
    MatState st;
    st.shader = m.shader;
    st.blend = m.blend;
    st.queue = m.renderQueue;
    st.color = m.color();
    st.emission = m.GetColor("_EmissionColor");
    st.hasCutoff = m.HasProperty("_Cutoff");
    st.cutoff = st.hasCutoff ? m.GetFloat("_Cutoff") : gl::kDefaultCutoffAlpha;
    st.texture = m.mainTexture();
    const Vec2 sc = m.GetTextureScale("_MainTex"), of = m.mainTextureOffset();
    st.st = Vec4(sc.x, sc.y, of.x, of.y);
    auto same = std::find(states_.begin(), states_.end(), st);
    it->second = static_cast<int>(same - states_.begin());
    if (same == states_.end()) states_.push_back(std::move(st));
    return it->second;
  }
  const MatState& operator[](int i) const { return states_[static_cast<std::size_t>(i)]; }

 private:
  std::unordered_map<const Material*, int> byMaterial_;
  std::vector<MatState> states_;
};

// Items drawn with one call: [first, first + count) of the view's sorted items, whose model
// matrices sit at the same places of the instance buffer.
struct Batch {
  std::size_t first = 0, count = 0;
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

int FogModeIndex(const RenderSettings& set) {
  return !set.fog ? 0 : set.fogMode == FogMode::Linear ? 1 : set.fogMode == FogMode::Exponential ? 2 : 3;
}

// What every lit program drawn in one camera view reads.
struct View {
  int serial = 0;
  Mat4 viewProj{1.0f};
  Vec3 camPos{0.0f};
  const FrameLighting* light = nullptr;
};

// The per-view uniforms: camera, sun, ambient, fog, shadow map and point lights.
void SetViewUniforms(gl::Program& p, const View& v) {
  const RenderSettings& set = RenderSettings::Get();
  const FrameLighting& l = *v.light;
  p.view = v.serial;
  gl::SetMat(p["uViewProj"], v.viewProj);
  gl::SetVec3(p["uCamPos"], v.camPos);
  gl::SetVec3(p["uSunDir"], l.sunDir);
  gl::SetRgb(p["uSunColor"], l.sunColor);
  glUniform1i(p["uAmbientMode"], set.ambientMode == AmbientMode::Trilight ? 1 : 0);
  gl::SetRgb(p["uAmbFlat"], set.ambientLight, set.ambientIntensity);
  gl::SetRgb(p["uAmbSky"], set.ambientSkyColor, set.ambientIntensity);
  gl::SetRgb(p["uAmbEquator"], set.ambientEquatorColor, set.ambientIntensity);
  gl::SetRgb(p["uAmbGround"], set.ambientGroundColor, set.ambientIntensity);
  gl::SetRgb(p["uFogColor"], set.fogColor);
  glUniform3f(p["uFogParams"], set.fogDensity, set.fogStartDistance, set.fogEndDistance);
  glUniform1f(p["uShadowStrength"], l.sun ? Clamp01(l.sun->shadowStrength) : 0.0f);
  gl::SetMat(p["uShadowMat"], l.shadowMat);
  glUniform1f(p["uShadowTexel"], l.texel);
  glUniform1f(p["uNormalBias"], l.normalBias);
  glUniform1f(p["uShadowDistance"], l.shadowDist);
  glUniform1i(p["uPointCount"], static_cast<int>(l.points.size()));
  static const char* const kPos[4] = {"uPointPos[0]", "uPointPos[1]", "uPointPos[2]", "uPointPos[3]"};
  static const char* const kCol[4] = {"uPointColor[0]", "uPointColor[1]", "uPointColor[2]", "uPointColor[3]"};
  for (std::size_t i = 0; i < l.points.size() && i < 4; ++i) {
    const Vec3 lp = l.points[i]->transform().position();
    glUniform4f(p[kPos[i]], lp.x, lp.y, lp.z, std::max(0.01f, l.points[i]->range));
    gl::SetRgb(p[kCol[i]], l.points[i]->color, l.points[i]->intensity);
  }
  glUniform1i(p["uShadowMap"], 1);
  glUniform1i(p["uTex"], 0);
}

// Binds a variant's program, its view uniforms set the first time this view uses it.
gl::Program* UseLit(GlState& s, const gl::LitVariant& variant, const View& v) {
  gl::Program* p = s.Lit(variant);
  if (!p) return nullptr;
  glUseProgram(p->id);
  if (p->view != v.serial) SetViewUniforms(*p, v);
  return p;
}

// One world-space canvas: unlit, unfogged, both faces, blended over the scene and depth-tested
// without writing depth; runs of one texture go in one call.
void DrawWorldCanvas(GlState& s, const View& v, const WorldCanvasDraw& wc, RenderStats& stats) {
  ApplyBlend(BlendMode::Transparent);
  glDisable(GL_CULL_FACE);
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
    gl::LitVariant variant;
    variant.texture = tex != nullptr;
    variant.texAlpha = tex && tex->format == TextureFormat::R8;
    i = j;
    gl::Program* p = UseLit(s, variant, v);
    if (!p) continue;
    glUniform4f((*p)["uColor"], 1, 1, 1, 1);
    glUniform3f((*p)["uEmission"], 0, 0, 0);
    glUniform4f((*p)["uMainST"], 1, 1, 0, 0);
    glBindTexture(GL_TEXTURE_2D, s.Tex(tex));
    glBindBuffer(GL_ARRAY_BUFFER, s.dynVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.scratch.size() * sizeof(gl::Vertex)), s.scratch.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.dynIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
  }
  glEnable(GL_CULL_FACE);
}

// The distance from p to the nearest point of the box (0 inside).
float Nearest(const Bounds& b, const Vec3& p) {
  const Vec3 d = glm::max(glm::abs(p - b.center) - b.extents, Vec3(0.0f));
  return glm::length(d);
}

// The parts of the lit program an item needs: a picture, a cut-off only where some pixel can
// fall under it, shadows only within the shadow distance, point lights and fog when the frame
// has them.
gl::LitVariant ChooseVariant(GlState& s, const MatState& m, const gl::GpuMesh* mesh, const Renderer& r,
                             const Vec3& camPos, const FrameLighting& l, int fogMode) {
  gl::LitVariant v;
  v.texture = m.texture != nullptr;
  v.texAlpha = m.texture && m.texture->format == TextureFormat::R8;
  if (m.hasCutoff || m.blend != BlendMode::Opaque || !mesh) {
    v.cutoff = true;
  } else {
    const float lowest = m.color.a * mesh->minAlpha * s.TexMinAlpha(m.texture);
    v.cutoff = lowest < gl::kDefaultCutoffAlpha;
  }
  v.lit = m.shader == "Standard";
  if (v.lit && l.shadowMode && r.receiveShadows && Nearest(r.bounds(), camPos) <= l.shadowDist) v.shadow = l.shadowMode;
  v.points = v.lit && !l.points.empty();
  v.fog = fogMode;
  return v;
}

// Opaque items first (front to back), then transparent ones back to front; dynamic geometry is
// built into `dynamic`.
std::vector<DrawItem> CollectItems(GlState& s, const Camera& cam, const std::vector<Renderer*>& list,
                                   const FrameLighting& light, MatStates& states, std::vector<Mesh>& dynamic) {
  const Vec3 camPos = cam.transform().position();
  const int fogMode = FogModeIndex(RenderSettings::Get());
  std::vector<DrawItem> items;
  items.reserve(list.size() + 8);
  for (Renderer* r : list) {
    const float dist = glm::length(r->bounds().center - camPos);
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      MeshRef m = mr->drawnMesh();
      if (!m) continue;
      gl::GpuMesh* g = s.Upload(m);
      if (!g) continue;
      const Mat4& model = mr->transform().localToWorld();
      auto add = [&](const MaterialRef& mat) {
        const int st = states.Of(*mat);
        items.push_back({r, g, model, mat, dist, -1, -1, ChooseVariant(s, states[st], g, *r, camPos, light, fogMode), st});
      };
      if (mr->sharedMaterials.empty()) add(Material::Default());
      for (auto& mat : mr->sharedMaterials) add(mat ? mat : Material::Default());
    } else {
      Mesh geo;
      MaterialRef mat = GlBackend::BuildForView(*r, cam, geo);
      if (!mat) continue;
      dynamic.push_back(std::move(geo));
      const int st = states.Of(*mat);
      items.push_back({r, nullptr, Mat4(1.0f), mat, dist, -1, static_cast<int>(dynamic.size() - 1),
                       ChooseVariant(s, states[st], nullptr, *r, camPos, light, fogMode), st});
    }
  }
  const auto& worldCanvases = DrawWorld::Canvases();
  for (std::size_t i = 0; i < worldCanvases.size(); ++i) {
    const WorldCanvasDraw& wc = worldCanvases[i];
    if (wc.quads.empty()) continue;
    if (wc.layer >= 0 && wc.layer < 32 && !(cam.cullingMask & (1u << wc.layer))) continue;
    items.push_back({nullptr, nullptr, Mat4(1.0f), WorldUIMaterial(), glm::length(wc.center - camPos),
                     static_cast<int>(i), -1, gl::LitVariant{}, -1});
  }
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.mat->renderQueue != b.mat->renderQueue) return a.mat->renderQueue < b.mat->renderQueue;
    const bool ta = a.mat->renderQueue >= 2500;
    return ta ? a.dist > b.dist : a.dist < b.dist;
  });
  return items;
}

bool Batchable(const DrawItem& it) { return it.mesh != nullptr; }

bool SameBatch(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.state == b.state && a.variant.Key() == b.variant.Key();
}

// Regroups the sorted items into batches: opaque items of one variant, material and mesh
// together, each batch where its nearest member stood; transparent items only with their
// neighbours, so the back-to-front order holds.
std::vector<Batch> MakeBatches(std::vector<DrawItem>& items) {
  std::vector<DrawItem> ordered;
  ordered.reserve(items.size());
  std::vector<Batch> batches;
  std::size_t i = 0;
  while (i < items.size()) {
    const int queue = items[i].mat->renderQueue;
    std::size_t end = i;
    while (end < items.size() && items[end].mat->renderQueue == queue) ++end;
    if (queue < 2500) {
      // One queue's opaque items: members join the batch their first (nearest) look-alike opened.
      std::map<std::tuple<const gl::GpuMesh*, int, unsigned>, std::size_t> open;
      std::vector<std::vector<std::size_t>> groups;
      for (std::size_t k = i; k < end; ++k) {
        const DrawItem& it = items[k];
        if (!Batchable(it)) {
          groups.push_back({k});
          continue;
        }
        auto [pos, fresh] = open.try_emplace({it.mesh, it.state, it.variant.Key()}, groups.size());
        if (fresh) groups.emplace_back();
        groups[pos->second].push_back(k);
      }
      for (const auto& g : groups) {
        batches.push_back({ordered.size(), g.size()});
        for (std::size_t k : g) ordered.push_back(std::move(items[k]));
      }
    } else {
      for (std::size_t k = i; k < end; ++k) {
        if (!batches.empty() && k > i && Batchable(items[k]) && Batchable(ordered.back()) && SameBatch(ordered.back(), items[k]) &&
            batches.back().first + batches.back().count == ordered.size())
          ++batches.back().count;
        else
          batches.push_back({ordered.size(), 1});
        ordered.push_back(std::move(items[k]));
      }
    }
    i = end;
  }
  items = std::move(ordered);
  return batches;
}

// The material's uniforms on the bound program.
void SetMaterial(GlState& s, gl::Program& p, const MatState& m) {
  ApplyBlend(m.blend);
  glUniform4f(p["uColor"], m.color.r, m.color.g, m.color.b, m.color.a);
  gl::SetRgb(p["uEmission"], m.emission);
  glUniform1f(p["uCutoff"], m.cutoff);
  glBindTexture(GL_TEXTURE_2D, s.Tex(m.texture));
  glUniform4f(p["uMainST"], m.st.x, m.st.y, m.st.z, m.st.w);
}

// Geometry built for this view, streamed and drawn double-sided (its model matrix is the
// constant identity of the instance attributes: they are not enabled on this array).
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

// The sky behind what the opaque items left uncovered: on the far plane, depth-tested, not
// writing depth.
void DrawSky(GlState& s, const Camera& cam, const FrameLighting& light, RenderStats& stats) {
  const RenderSettings& set = RenderSettings::Get();
  const Material* sm = set.skybox.get();
  TextureRef st = sm ? sm->mainTexture() : nullptr;
  gl::Program* p = s.Sky(st != nullptr);
  if (!p) return;
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(p->id);
  gl::Program& sky = *p;
  gl::SetMat(sky["uInvViewProj"], glm::inverse(cam.projectionMatrix() * cam.worldToCameraMatrix()));
  auto skyCol = [&](const char* n, Color def) { return sm && sm->HasProperty(n) ? sm->GetColor(n) : def; };
  gl::SetRgb(sky["uSky"], skyCol("_SkyColor", {0.32f, 0.56f, 0.88f, 1}));
  // Without a sky material the horizon takes the fog colour, so distant ground fades into it.
  gl::SetRgb(sky["uHorizon"], skyCol("_HorizonColor", set.fog ? set.fogColor : Color{0.78f, 0.87f, 0.95f, 1}));
  gl::SetRgb(sky["uGround"], skyCol("_GroundColor", {0.42f, 0.42f, 0.42f, 1}));
  glUniform1f(sky["uExposure"], sm && sm->HasProperty("_Exposure") ? sm->GetFloat("_Exposure") : 1.0f);
  glUniform1f(sky["uRotation"], sm ? sm->GetFloat("_Rotation") : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.Tex(st));
  glUniform1i(sky["uTex"], 0);
  gl::SetVec3(sky["uSunDir"], light.sunDir);
  gl::SetRgb(sky["uSunColor"], light.sunColor);
  glBindVertexArray(s.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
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
  glBindFramebuffer(GL_FRAMEBUFFER, s.DrawTarget());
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

void GlBackend::ClearView(const Camera& cam, const FrameLighting& /*light*/, RenderStats& /*stats*/) {
  glDepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClearFlags::SolidColor:
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Skybox:  // the sky is drawn after the opaque items (DrawView)
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
}

void GlBackend::DrawView(const Camera& cam, const std::vector<Renderer*>& list, const FrameLighting& light,
                         RenderStats& stats) {
  GlState& s = *s_;
  std::vector<Mesh> dynamic;
  MatStates states;
  std::vector<DrawItem> items = CollectItems(s, cam, list, light, states, dynamic);
  const std::vector<Batch> batches = MakeBatches(items);
  const View v{++s.viewSerial, cam.projectionMatrix() * cam.worldToCameraMatrix(), cam.transform().position(), &light};
  s.instances.clear();
  for (const DrawItem& it : items) s.instances.push_back(it.model);
  glBindBuffer(GL_ARRAY_BUFFER, s.viewInstVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(Mat4)), s.instances.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, light.shadowMode ? s.shadowTex : 0);
  glActiveTexture(GL_TEXTURE0);

  const auto& worldCanvases = DrawWorld::Canvases();
  bool skyDue = cam.clearFlags == CameraClearFlags::Skybox;
  gl::Program* bound = nullptr;
  int boundState = -1;
  for (const Batch& b : batches) {
    const DrawItem& it = items[b.first];
    const bool opaque = it.worldCanvas < 0 && it.mat->blend == BlendMode::Opaque && it.mat->renderQueue < 2500;
    if (skyDue && !opaque) {
      DrawSky(s, cam, light, stats);
      skyDue = false;
      bound = nullptr;
    }
    if (it.worldCanvas >= 0) {
      DrawWorldCanvas(s, v, worldCanvases[static_cast<std::size_t>(it.worldCanvas)], stats);
      bound = nullptr;
      continue;
    }
    gl::Program* p = s.Lit(it.variant);
    if (!p) continue;
    if (p != bound) {
      glUseProgram(p->id);
      if (p->view != v.serial) SetViewUniforms(*p, v);
      bound = p;
      boundState = -1;
    }
    if (it.state != boundState) {
      SetMaterial(s, *p, states[it.state]);
      boundState = it.state;
    }
    if (it.mesh) {
      glBindVertexArray(it.mesh->vao);
      gl::PointInstances(s.viewInstVbo, b.first);
      glDrawElementsInstanced(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    } else {
      DrawDynamic(s, dynamic[static_cast<std::size_t>(it.dynamic)]);
    }
    ++stats.drawCalls;
  }
  if (skyDue) DrawSky(s, cam, light, stats);
}

}  // namespace eng
