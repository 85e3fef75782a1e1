#pragma once
// Materials: a shader name and named properties (colours, floats, vectors, textures with offset
// and scale). A material is shared by pointer: every renderer holding the same pointer shows a
// change made to it. Renderer::material() gives a renderer its own copy first (see
// docs/rendering.md).
//
// Shaders: "Standard" (lit, flat-shaded, shadows, fog), "Unlit" (colour x texture, no light),
// "Sky" (gradient or panorama behind everything), "Particles" (unlit, vertex colour). Properties
// the shaders read: "_Color", "_EmissionColor", "_MainTex" (with offset and scale), "_Cutoff";
// the sky also "_SkyColor", "_HorizonColor", "_GroundColor", "_Exposure" and "_Rotation" (degrees
// about y). Other names ("_OffsetVector", "_BackgroundTex", ...) are stored for game code.
#include "engine/core/reflect.h"
#include "engine/math/math.h"
#include "engine/render/texture.h"

#include <map>
#include <memory>
#include <string>

namespace eng {

enum class BlendMode { Opaque, Transparent, Additive };

class Material {
 public:
  Material() = default;
  explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

  std::string name = "Material";
  std::string shader = "Standard";
  BlendMode blend = BlendMode::Opaque;
  // Draw order: opaque (2000) before transparent (3000); ties keep distance order.
  int renderQueue = 2000;
  // The assets path this material was read from ("" for materials made in code or inline).
  std::string assetName;

  Color color() const { return GetColor("_Color"); }
  void setColor(const Color& c) { SetColor("_Color", c); }
  TextureRef mainTexture() const { return GetTexture("_MainTex"); }
  void setMainTexture(TextureRef t) { SetTexture("_MainTex", std::move(t)); }
  Vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void setMainTextureOffset(const Vec2& o) { SetTextureOffset("_MainTex", o); }

  // Unset colours read white ("_Color") or black (any other name); unset numbers read 0.
  Color GetColor(const std::string& n) const;
  void SetColor(const std::string& n, const Color& c) { colors_[n] = c; }
  float GetFloat(const std::string& n) const;
  void SetFloat(const std::string& n, float v) { floats_[n] = v; }
  Vec4 GetVector(const std::string& n) const;
  void SetVector(const std::string& n, const Vec4& v) { vectors_[n] = v; }
  TextureRef GetTexture(const std::string& n) const;
  void SetTexture(const std::string& n, TextureRef t) { textures_[n] = std::move(t); }
  Vec2 GetTextureOffset(const std::string& n) const;
  void SetTextureOffset(const std::string& n, const Vec2& o) { offsets_[n] = o; }
  Vec2 GetTextureScale(const std::string& n) const;
  void SetTextureScale(const std::string& n, const Vec2& s) { scales_[n] = s; }
  bool HasProperty(const std::string& n) const;

  // A copy with the same properties, named "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;

  // assets/materials/<name>.json, read once and shared by every user; null (logged) when missing
  // or broken.
  static std::shared_ptr<Material> Load(const std::string& name);
  // Reads the JSON form (see docs/rendering.md); throws std::runtime_error when malformed.
  static std::shared_ptr<Material> FromJson(const json& j);
  json ToJson() const;
  // The material renderers without one use: light grey Standard.
  static std::shared_ptr<Material> Default();

 private:
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, Vec4> vectors_;
  std::map<std::string, TextureRef> textures_;
  std::map<std::string, Vec2> offsets_;
  std::map<std::string, Vec2> scales_;
};

using MaterialRef = std::shared_ptr<Material>;

// In data a material is a name under assets/materials (shared) or an inline object (its own).
template <>
struct Codec<MaterialRef> {
  static json Save(const MaterialRef& m, SaveContext&);
  static void Load(MaterialRef& m, const json& j, LoadContext& ctx);
};

}  // namespace eng
