#pragma once
// Scene components of the renderer: mesh renderers, lights, cameras, full-screen passes and the
// scene's render settings. Headless runs keep all of it (cameras, visibility, materials); only
// the drawing is left out.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/ray.h"

#include <cstdint>
#include <vector>

namespace eng {

class Camera;
class RenderSystem;

// Anything the renderer draws. Notices (OnWillRenderObject, OnBecameVisible, OnBecameInvisible)
// reach every component on the renderer's object.
class Renderer : public Component {
 public:
  std::vector<MaterialRef> sharedMaterials;  // data: "materials"
  bool castShadows = true;
  bool receiveShadows = true;

  // The first material as shared by every renderer holding it: writing to it changes them all.
  MaterialRef sharedMaterial() const;
  void setSharedMaterial(MaterialRef m);
  // This renderer's own first material. The first call replaces the shared one with a copy, so
  // writing to it changes this renderer only; later calls return the same copy.
  MaterialRef material();
  void setMaterial(MaterialRef m);  // becomes this renderer's own material
  // Every slot as own copies (see material()).
  std::vector<MaterialRef> materials();

  // Seen by any camera in the last drawn frame.
  bool isVisible() const { return visible_; }
  // World-space box used by the visibility test.
  virtual Bounds bounds() const = 0;

  void Awake() override;
  void OnDestroy() override;

 protected:
  friend class RenderSystem;
  friend class GlBackend;
  // Once a frame before the visibility test (particles simulate here), with the game frame time.
  virtual void Advance(float /*dt*/) {}
  // True for a renderer type whose Advance does something: only those are advanced.
  virtual bool advances() const { return false; }
  // Camera-facing geometry in world space (particles, lines); false when this renderer draws a
  // mesh instead or has nothing to show.
  virtual bool BuildGeometry(const Vec3& /*camPos*/, const Quat& /*camRot*/, Mesh& /*out*/) const { return false; }
  // Drawn when a slot holds no material, and copied by material() then.
  virtual MaterialRef defaultMaterial() const { return Material::Default(); }
  void ActivityChanged() override;

 private:
  std::vector<bool> own_;  // slot i holds this renderer's own copy
  RenderSystem* system_ = nullptr;  // the one it is registered with (objects go before modules)
  std::uint64_t order_ = 0;         // registration order, the order of the cull's lists
  std::uint64_t seenAt_ = 0;        // the cull that last found it seen
  bool visible_ = false;
  bool live_ = false;   // in the render system's list of live renderers
  bool dirty_ = false;  // waits there for its activity to be looked at again
};

// The mesh a MeshRenderer on the same object draws. Data: "mesh": a primitive name ("cube", ...).
class MeshFilter final : public Component {
 public:
  MeshRef sharedMesh;
  // This object's own mesh: the first call copies the shared one.
  MeshRef mesh();
  void setMesh(MeshRef m) { sharedMesh = std::move(m); own_ = true; }

 private:
  bool own_ = false;
};

// A mesh made of placed primitives, as data: {"name": "cap", "parts": [{"mesh": "sphere",
// "position": [x, y, z], "rotation": [euler degrees], "scale": [x, y, z], "color": "#rrggbb"}]};
// a part's colour tints its vertices. Equal descriptions share one mesh. Null (and the reason)
// when malformed.
MeshRef MeshFromParts(const json& j, std::string* why = nullptr);

// In data a mesh is a primitive name or a mesh of parts (above).
template <>
struct Codec<MeshRef> {
  static json Save(const MeshRef& m, SaveContext& ctx);
  static void Load(MeshRef& m, const json& j, LoadContext& ctx);
};

class MeshRenderer final : public Renderer {
 public:
  Bounds bounds() const override;
  MeshRef drawnMesh() const;  // the MeshFilter's mesh, or null
};

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light final : public Component {
 public:
  LightType lightType = LightType::Directional;
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;  // point lights
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;

  void Awake() override;
  void OnDestroy() override;
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  float depth = 0.0f;          // lower draws first
  std::uint32_t cullingMask = 0xffffffffu;  // layers drawn
  Rect rect{0, 0, 1, 1};       // viewport, fractions of the screen

  // The enabled camera tagged "MainCamera" on an active object (the first such), or null.
  static Camera* main();
  // Enabled cameras on active objects, in draw order.
  static std::vector<Camera*> allCameras();

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;

  // Screen space is pixels from the bottom-left corner of the screen, y up; z is the distance
  // along the view direction. Viewport space is 0..1 across this camera's rect.
  Vec3 WorldToScreenPoint(const Vec3& p) const;
  Vec3 WorldToViewportPoint(const Vec3& p) const;
  Vec3 ViewportToWorldPoint(const Vec3& v) const;
  Vec3 ScreenToWorldPoint(const Vec3& s) const;
  Ray ViewportPointToRay(const Vec2& v) const;
  Ray ScreenPointToRay(const Vec2& s) const;
  // Is the box inside this camera's view volume (and its layer in the culling mask)?
  bool SeesBounds(const Bounds& b) const;

  void Awake() override;
  void OnDestroy() override;
};

// A full-screen pass over the drawn picture, applied after every camera and before 2D drawing,
// while enabled on an active object. The material's shader is "FullScreen": it reads "_Color"
// (multiplied tint, alpha = strength), "_BlurSize" (pixels), "_Distortion" (wave amplitude in
// pixels), "_FogColor" and "_FogDensity" (depth fog over the scene).
class FullScreenPass final : public Component {
 public:
  MaterialRef passMaterial;
  int order = 0;  // lower runs first
};

enum class AmbientMode { Flat, Trilight };
enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide lighting, fog and sky. Reset to these defaults when a scene loads; a
// SceneRenderSettings component in the scene sets the scene's own values.
struct RenderSettings {
  AmbientMode ambientMode = AmbientMode::Trilight;
  Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};  // flat
  Color ambientSkyColor{0.55f, 0.65f, 0.8f, 1.0f};
  Color ambientEquatorColor{0.45f, 0.45f, 0.45f, 1.0f};
  Color ambientGroundColor{0.3f, 0.27f, 0.24f, 1.0f};
  float ambientIntensity = 1.0f;
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.75f, 0.82f, 0.9f, 1.0f};
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  MaterialRef skybox;  // null: the default gradient
  Handle<Light> sun;   // null: the brightest directional light
  // Colour of shadows cast on baked-lit surfaces; kept for the scene's zones, not drawn yet.
  Color subtractiveShadowColor{0.42f, 0.48f, 0.63f, 1.0f};

  static RenderSettings& Get();
  static void Reset();
  static void Describe(RecordBuilder<RenderSettings>& b);
};

class SceneRenderSettings final : public Component {
 public:
  RenderSettings settings;
  void Awake() override { RenderSettings::Get() = settings; }
};

enum class ShadowQuality { Disable, HardOnly, All };
enum class ShadowResolution { Low, Medium, High, VeryHigh };  // 512, 1024, 2048, 4096 texels

// Process-wide quality settings; they outlive scene loads.
struct QualitySettings {
  static ShadowQuality shadows;
  static ShadowResolution shadowResolution;
  static float shadowDistance;  // metres from the camera that receive shadows
  static int ShadowMapSize();
};

}  // namespace eng
