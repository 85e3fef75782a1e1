/*
 * Turns mesh data into shared meshes and back, carries the behaviour of renderers, lights and
 * cameras, and holds the global render and quality settings. Renderers, lights and cameras
 * register with the RenderSystem in Awake and leave it in OnDestroy; without a system they skip
 * that, and camera lookups find nothing. Shared materials and meshes are copied the first time a
 * caller asks for an own one, and a flag remembers the copy. Camera conversions are computed
 * afresh from the transform, the rect and the Screen size on each call.
 */
#include "engine/render/components.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/math/json.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

// ---- meshes in data -------------------------------------------------------------------------

namespace {
// Meshes made at run time, so that copies of live objects share them.
std::map<std::uint64_t, std::weak_ptr<Mesh>>& RuntimeMeshes() {
  // Keyed by the mesh's address. The pointers are weak, so an entry does not keep its mesh alive.
  static std::map<std::uint64_t, std::weak_ptr<Mesh>> m;
  return m;
}
}  // namespace

json Codec<MeshRef>::Save(const MeshRef& m, SaveContext& ctx) {
  if (!m) return nullptr;
  // A primitive is known by identity, not shape: a copy of the cube is not saved as "cube".
  for (const char* n : {"cube", "sphere", "capsule", "cylinder", "plane", "quad"})
    if (PrimitiveByName(n) == m) return n;
  // An address means nothing outside this process, so only a copy of a live object gets the id
  // below.
  if (!ctx.copying) return "(run-time mesh) " + m->name;
  const auto id = reinterpret_cast<std::uintptr_t>(m.get());
  RuntimeMeshes()[id] = m;
  return json{{"runtimeMesh", id}};
}

void Codec<MeshRef>::Load(MeshRef& m, const json& j, LoadContext& ctx) {
  if (j.is_null()) {
    m.reset();
    return;
  }
  if (j.is_string()) {
    m = PrimitiveByName(j.get<std::string>());
    if (!m) ctx.Fail("unknown mesh '" + j.get<std::string>() + "' (cube, sphere, capsule, cylinder, plane, quad)");
    return;
  }
  if (j.is_object() && j.contains("parts")) {
    std::string why;
    m = MeshFromParts(j, &why);
    if (!m) ctx.Fail(why);
    return;
  }
  // Addresses are accepted only while copying. A mesh freed since then loads as null; an id not in
  // the map leaves m as it was.
  if (ctx.copying && j.is_object() && j.contains("runtimeMesh")) {
    auto it = RuntimeMeshes().find(j["runtimeMesh"].get<std::uint64_t>());
    if (it != RuntimeMeshes().end()) m = it->second.lock();
    return;
  }
  detail::TypeFail(ctx, "a primitive name", j);
}

MeshRef MeshFromParts(const json& j, std::string* why) {
  auto fail = [&](const std::string& w) -> MeshRef {
    if (why) *why = w;
    return nullptr;
  };
  if (!j.is_object() || !j.contains("parts") || !j.at("parts").is_array() || j.at("parts").empty())
    return fail("a mesh of parts needs a non-empty \"parts\" array");
  // The same description always gives the same mesh: instances of a template share it.
  static std::map<std::string, std::weak_ptr<Mesh>> cache;
  // The whole description is the key, name included, so equal parts under two names give two
  // meshes. The cache holds weak pointers: once the last user lets go, the next request builds the
  // mesh again.
  const std::string key = j.dump();
  if (auto it = cache.find(key); it != cache.end())
    if (auto m = it->second.lock()) return m;
  std::vector<CombineInstance> parts;
  try {
    for (const json& p : j.at("parts")) {
      if (!p.is_object() || !p.contains("mesh") || !p.at("mesh").is_string()) return fail("each part needs a primitive \"mesh\"");
      MeshRef prim = PrimitiveByName(p.at("mesh").get<std::string>());
      if (!prim) return fail("unknown part mesh '" + p.at("mesh").get<std::string>() + "'");
      const Vec3 pos = p.contains("position") ? p.at("position").get<Vec3>() : Vec3(0.0f);
      const Vec3 rot = p.contains("rotation") ? p.at("rotation").get<Vec3>() : Vec3(0.0f);
      const Vec3 scale = p.contains("scale") ? p.at("scale").get<Vec3>() : Vec3(1.0f);
      if (p.contains("color")) {
        // A tinted copy: vertex colours multiply the material's colour.
        auto tinted = std::make_shared<Mesh>(*prim);
        tinted->colors.assign(tinted->vertices.size(), p.at("color").get<Color>());
        prim = tinted;
      }
      // Read right to left: scale, rotate, move. With scale 2 and position (5, 0, 0), a vertex at
      // x = 0.5 lands at 5 + 1 = 6.
      parts.push_back({prim, glm::translate(Mat4(1.0f), pos) * glm::mat4_cast(Euler(rot)) * glm::scale(Mat4(1.0f), scale)});
    }
  } catch (const std::exception& e) {
    return fail(std::string("a mesh part: ") + e.what());
  }
  MeshRef m = CombineMeshes(parts);
  m->name = j.contains("name") && j.at("name").is_string() ? j.at("name").get<std::string>() : "Parts";
  cache[key] = m;
  return m;
}

// ---- renderers ------------------------------------------------------------------------------

MaterialRef Renderer::sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }

// Puts m in slot 0, making the slot if needed, and clears its flag so that the next material()
// clones m instead of handing out the shared one.
void Renderer::setSharedMaterial(MaterialRef m) {
  if (sharedMaterials.empty()) sharedMaterials.resize(1);
  sharedMaterials[0] = std::move(m);
  own_.resize(sharedMaterials.size());
  own_[0] = false;
}

MaterialRef Renderer::material() {
  if (sharedMaterials.empty()) sharedMaterials.push_back(defaultMaterial());
  own_.resize(sharedMaterials.size());
  if (!own_[0]) {
    sharedMaterials[0] = (sharedMaterials[0] ? sharedMaterials[0] : defaultMaterial())->Clone();
    own_[0] = true;
  }
  return sharedMaterials[0];
}

void Renderer::setMaterial(MaterialRef m) {
  setSharedMaterial(std::move(m));
  // Set after setSharedMaterial, which clears it; material() then returns m without cloning.
  own_[0] = true;
}

// Clones each slot not yet owned; unlike material(), it adds no slot when there are none.
std::vector<MaterialRef> Renderer::materials() {
  own_.resize(sharedMaterials.size());
  for (std::size_t i = 0; i < sharedMaterials.size(); ++i)
    if (!own_[i]) {
      sharedMaterials[i] = (sharedMaterials[i] ? sharedMaterials[i] : defaultMaterial())->Clone();
      own_[i] = true;
    }
  return sharedMaterials;
}

void Renderer::Awake() {
  if (auto* rs = RenderSystem::Get()) {
    // Kept so that OnDestroy and ActivityChanged reach the system that holds this renderer; it
    // stays null when there was none.
    system_ = rs;
    rs->Add(this);
  }
}

void Renderer::OnDestroy() {
  if (system_) system_->Remove(this);
  system_ = nullptr;
}

void Renderer::ActivityChanged() {
  if (system_) system_->Touch(this);
}

MeshRef MeshFilter::mesh() {
  if (!own_) {
    // The copy replaces sharedMesh itself, so drawnMesh() picks it up. With no mesh set, the
    // caller gets an empty one to fill.
    sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    own_ = true;
  }
  return sharedMesh;
}

MeshRef MeshRenderer::drawnMesh() const {
  auto* f = GetComponent<MeshFilter>();
  return f ? f->sharedMesh : nullptr;
}

Bounds MeshRenderer::bounds() const {
  MeshRef m = drawnMesh();
  const Mat4 w = transform().localToWorld();
  if (!m) return Bounds(TransformPoint(w, Vec3(0.0f)), Vec3(0.0f));
  const Bounds& b = m->bounds();
  // The box of the transformed box: centre moved, extents through the absolute matrix.
  Vec3 c = TransformPoint(w, b.center);
  // Absolute values keep a rotation's signs from cancelling: extents (1, 1, 1) turned 45 degrees
  // about z give x = 0.707 + 0.707 = 1.414, where signed terms could give 0.
  glm::mat3 a(w);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) a[i][k] = std::abs(a[i][k]);
  Bounds out;
  out.center = c;
  out.extents = a * b.extents;
  return out;
}

// ---- lights and cameras ---------------------------------------------------------------------

void Light::Awake() {
  if (auto* rs = RenderSystem::Get()) rs->Add(this);
}
void Light::OnDestroy() {
  if (auto* rs = RenderSystem::Get()) rs->Remove(this);
}
void Camera::Awake() {
  // A viewport from a scene file must have an area; the screen conversions divide by it.
  if (!(rect.width > 0.0f && rect.height > 0.0f && std::isfinite(rect.x) && std::isfinite(rect.y) &&
        std::isfinite(rect.width) && std::isfinite(rect.height))) {
    // A NaN size fails the > 0 test too, so it also ends up here.
    log::Error("{}: camera rect ({}, {}, {}, {}) has no area; using the whole screen", name(), rect.x, rect.y,
               rect.width, rect.height);
    rect = Rect(0, 0, 1, 1);
  }
  if (auto* rs = RenderSystem::Get()) rs->Add(this);
}
void Camera::OnDestroy() {
  if (auto* rs = RenderSystem::Get()) rs->Remove(this);
}

Camera* Camera::main() {
  auto* rs = RenderSystem::Get();
  if (!rs) return nullptr;
  for (Camera* c : rs->cameras())
    if (c->isActiveAndEnabled() && c->object().CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (auto* rs = RenderSystem::Get())
    for (Camera* c : rs->cameras())
      if (c->isActiveAndEnabled()) out.push_back(c);
  // Stable, so cameras of equal depth keep the order of the system's list.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

// Rounded to the nearest pixel: half of 1281 is 640.5 and gives 641. The minimum of 1 keeps
// aspect() from dividing by zero.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(rect.width * Screen::width() + 0.5f)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(rect.height * Screen::height() + 0.5f)); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::worldToCameraMatrix() const {
  // Scale is left at 1, so a scaled object does not stretch its camera's view.
  return glm::inverse(TRS(transform().position(), transform().rotation(), Vec3(1.0f)));
}

Mat4 Camera::projectionMatrix() const {
  // The clamps keep the projection usable: near is at least 0.001, far lies beyond it, and the
  // angle stays below 180 degrees. LH_NO means a left-handed view space and clip depth -1..1,
  // which FrustumPlanes relies on.
  const float n = std::max(1e-3f, nearClipPlane);
  const float f = std::max(n + 1e-3f, farClipPlane);
  return glm::perspectiveLH_NO(glm::radians(Clamp(fieldOfView, 1e-2f, 179.0f)), aspect(), n, f);
}

// x and y come from clip space, z from camera space so that it is in world units. Behind the
// camera w is negative, which mirrors x and y; a caller can tell by z < 0.
Vec3 Camera::WorldToViewportPoint(const Vec3& p) const {
  Vec4 c = projectionMatrix() * worldToCameraMatrix() * Vec4(p, 1.0f);
  Vec3 camSpace = TransformPoint(worldToCameraMatrix(), p);
  float w = std::abs(c.w) < 1e-6f ? 1e-6f : c.w;
  return {(c.x / w) * 0.5f + 0.5f, (c.y / w) * 0.5f + 0.5f, camSpace.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& p) const {
  Vec3 v = WorldToViewportPoint(p);
  // A camera on the right half (x 0.5, width 0.5) of a 1000-pixel screen puts its viewport centre
  // at (0.5 + 0.5 * 0.5) * 1000 = 750.
  return {(rect.x + v.x * rect.width) * Screen::width(), (rect.y + v.y * rect.height) * Screen::height(), v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
  Ray r = ViewportPointToRay({v.x, v.y});
  // z is the distance along the view direction, not along the ray.
  Vec3 fwd = transform().forward();
  float d = glm::dot(r.direction, fwd);
  // Measured from the camera's position, not the ray's origin, to match the z of
  // WorldToViewportPoint. With a unit direction 60 degrees off the view, d is 0.5, so z = 10 means
  // 20 units along it.
  return transform().position() + r.direction * (d > 1e-6f ? v.z / d : v.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
  return ViewportToWorldPoint({(s.x / Screen::width() - rect.x) / rect.width, (s.y / Screen::height() - rect.y) / rect.height, s.z});
}

Ray Camera::ViewportPointToRay(const Vec2& v) const {
  const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  // The direction in camera space at depth 1: 0..1 becomes -1..1, scaled by the half-height t and,
  // for x, the aspect. With 90 degrees (t = 1) and aspect 2, viewport (1, 0.5) gives (2, 0, 1).
  Vec3 local((v.x * 2 - 1) * t * aspect(), (v.y * 2 - 1) * t, 1.0f);
  Vec3 dir = transform().rotation() * local;
  Vec3 origin = transform().position() + SafeNormalize(dir) * (nearClipPlane / glm::length(local));
  return Ray(origin, dir);
}

Ray Camera::ScreenPointToRay(const Vec2& s) const {
  return ViewportPointToRay({(s.x / Screen::width() - rect.x) / rect.width, (s.y / Screen::height() - rect.y) / rect.height});
}

namespace {
// Planes of a view-projection matrix (GL clip space), normals pointing inwards.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
  // glm stores columns, so the transpose makes t[i] row i of m. A point is inside when -w <= x, y,
  // z <= w; each bound gives one plane, in the order left, right, bottom, top, near, far.
  const Mat4 t = glm::transpose(m);
  std::array<Vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (auto& x : p) x /= glm::length(Vec3(x));
  return p;
}
}  // namespace

bool Camera::SeesBounds(const Bounds& b) const {
  const auto planes = FrustumPlanes(projectionMatrix() * worldToCameraMatrix());
  for (const Vec4& p : planes) {
    const Vec3 n(p);
    // r is the box's reach along the normal: extents (1, 1, 1) and n = (0.6, 0, 0.8) give 1.4, so
    // a centre 1.5 outside is rejected and one 1.3 outside is kept. A box near a corner of the
    // volume can pass every plane without touching it.
    const float r = glm::dot(b.extents, glm::abs(n));
    if (glm::dot(n, b.center) + p.w + r < 0) return false;
  }
  return true;
}

// ---- settings -------------------------------------------------------------------------------

RenderSettings& RenderSettings::Get() {
  static RenderSettings s;
  return s;
}
// Assigns into the one static object, so references from Get() stay valid and see the defaults.
void RenderSettings::Reset() { Get() = RenderSettings{}; }

void RenderSettings::Describe(RecordBuilder<RenderSettings>& b) {
  b.field("ambientMode", &RenderSettings::ambientMode)
      .field("ambientLight", &RenderSettings::ambientLight)
      .field("ambientSkyColor", &RenderSettings::ambientSkyColor)
      .field("ambientEquatorColor", &RenderSettings::ambientEquatorColor)
      .field("ambientGroundColor", &RenderSettings::ambientGroundColor)
      .field("ambientIntensity", &RenderSettings::ambientIntensity)
      .field("fog", &RenderSettings::fog)
      .field("fogMode", &RenderSettings::fogMode)
      .field("fogColor", &RenderSettings::fogColor)
      .field("fogDensity", &RenderSettings::fogDensity)
      .field("fogStartDistance", &RenderSettings::fogStartDistance)
      .field("fogEndDistance", &RenderSettings::fogEndDistance)
      .field("skybox", &RenderSettings::skybox)
      .field("sun", &RenderSettings::sun)
      .field("subtractiveShadowColor", &RenderSettings::subtractiveShadowColor);
}

ShadowQuality QualitySettings::shadows = ShadowQuality::All;
ShadowResolution QualitySettings::shadowResolution = ShadowResolution::Medium;
float QualitySettings::shadowDistance = 40.0f;
int QualitySettings::ShadowMapSize() {
  switch (shadowResolution) {
    case ShadowResolution::Low: return 512;
    case ShadowResolution::Medium: return 1024;
    case ShadowResolution::High: return 2048;
    case ShadowResolution::VeryHigh: return 4096;
  }
  // Reached only by a value outside the enum; it gets the Medium size.
  return 1024;
}

// ---- registration ---------------------------------------------------------------------------

TWK_COMPONENT(MeshFilter) { t.field("mesh", &MeshFilter::sharedMesh); }
TWK_COMPONENT(MeshRenderer) {
  // The name given here is the data's key and need not match the member: sharedMaterials is
  // "materials".
  t.field("materials", &MeshRenderer::sharedMaterials)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("receiveShadows", &MeshRenderer::receiveShadows);
}
TWK_COMPONENT(Light) {
  t.field("lightType", &Light::lightType)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength);
}
TWK_COMPONENT(Camera) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("depth", &Camera::depth)
      .field("cullingMask", &Camera::cullingMask)
      .field("rect", &Camera::rect);
}
TWK_COMPONENT(FullScreenPass) { t.field("material", &FullScreenPass::passMaterial).field("order", &FullScreenPass::order); }
TWK_COMPONENT(SceneRenderSettings) { t.field("settings", &SceneRenderSettings::settings); }

}  // namespace eng
