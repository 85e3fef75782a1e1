/*
 * Keeps a material's properties in maps keyed by name and converts materials to and from JSON.
 * Load reads a file through FromJson and shares the result through a cache of weak pointers, while
 * the codec decides whether a reference is stored as an asset name or as an inline object. That
 * choice rests on assetName, which Load sets and Clone clears. The getters fall back to a default
 * for an unset name.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"
#include "engine/math/json.h"
#include "engine/platform/resources.h"

#include <stdexcept>

namespace eng {

// Looks up with find, as the other getters do, because operator[] would add the missing name and
// so change what HasProperty and ToJson report.
Color Material::GetColor(const std::string& n) const {
  if (auto it = colors_.find(n); it != colors_.end()) return it->second;
  return n == "_Color" ? Color::White() : Color::Black();
}
float Material::GetFloat(const std::string& n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.0f : it->second;
}
Vec4 Material::GetVector(const std::string& n) const {
  auto it = vectors_.find(n);
  return it == vectors_.end() ? Vec4(0.0f) : it->second;
}
TextureRef Material::GetTexture(const std::string& n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? nullptr : it->second;
}
Vec2 Material::GetTextureOffset(const std::string& n) const {
  auto it = offsets_.find(n);
  return it == offsets_.end() ? Vec2(0.0f) : it->second;
}
// An unset scale reads 1, not 0, so that a texture without placement keeps its size.
Vec2 Material::GetTextureScale(const std::string& n) const {
  auto it = scales_.find(n);
  return it == scales_.end() ? Vec2(1.0f) : it->second;
}
// Offsets and scales do not count: a name with nothing but a placement is reported as absent.
bool Material::HasProperty(const std::string& n) const {
  return colors_.count(n) || floats_.count(n) || vectors_.count(n) || textures_.count(n);
}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(*this);
  m->name = name + " (Instance)";
  // With the name kept, the codec would save this copy as a reference to the shared asset and drop
  // its changes. Cleared, it is written inline.
  m->assetName.clear();
  return m;
}

// One shared object: setting a property on it changes every holder, so Clone it before editing.
std::shared_ptr<Material> Material::Default() {
  static const MaterialRef m = [] {
    auto d = std::make_shared<Material>();
    d->name = "Default";
    d->setColor({0.8f, 0.8f, 0.8f, 1});
    return d;
  }();
  return m;
}

namespace {
// A case-sensitive search anywhere in the name: "_SkyColor" matches, "_color" does not.
bool IsColorName(const std::string& k) { return k.find("Color") != std::string::npos || k.find("Tint") != std::string::npos; }
}  // namespace

// The order of the steps matters. The blend sets a queue, a see-through "color" may change both,
// and an explicit "renderQueue" comes after them so that it wins. Properties are read last, so a
// "_Color" among them replaces "color".
std::shared_ptr<Material> Material::FromJson(const json& j) {
  if (!j.is_object()) throw std::runtime_error("a material must be a JSON object");
  auto m = std::make_shared<Material>();
  if (j.contains("name")) m->name = j.at("name").get<std::string>();
  if (j.contains("shader")) m->shader = j.at("shader").get<std::string>();
  if (j.contains("blend")) {
    const std::string b = j.at("blend").get<std::string>();
    if (b == "opaque") m->blend = BlendMode::Opaque;
    else if (b == "transparent") m->blend = BlendMode::Transparent, m->renderQueue = 3000;
    else if (b == "additive") m->blend = BlendMode::Additive, m->renderQueue = 3000;
    else throw std::runtime_error("blend must be \"opaque\", \"transparent\" or \"additive\", not \"" + b + "\"");
  }
  // Shortcuts for the two properties almost every material sets.
  if (j.contains("color")) m->setColor(j.at("color").get<Color>());
  // A see-through colour asks for blending: without a blend of its own such a material draws
  // transparent; one that insists on "opaque" draws solid and says so.
  if (m->color().a < 1.0f) {
    if (!j.contains("blend")) m->blend = BlendMode::Transparent, m->renderQueue = 3000;
    else if (m->blend == BlendMode::Opaque)
      log::Warn("Material '{}': colour alpha {:.2f} with blend \"opaque\" draws solid", m->name, m->color().a);
  }
  if (j.contains("renderQueue")) m->renderQueue = j.at("renderQueue").get<int>();
  if (j.contains("emission")) m->SetColor("_EmissionColor", j.at("emission").get<Color>());
  if (j.contains("properties")) {
    const json& p = j.at("properties");
    if (!p.is_object()) throw std::runtime_error("\"properties\" must be an object of name to value");
    for (auto& [k, v] : p.items()) {
      // The order of these tests decides the type. A number is a float even under a colour name; a
      // colour name is tested before arrays, so [1, 0, 0, 1] under "_SkyColor" becomes a colour
      // and under "_OffsetVector" a vector.
      if (v.is_number()) m->SetFloat(k, v.get<float>());
      else if (IsColorName(k) || (v.is_string() && !v.get<std::string>().empty() && v.get<std::string>()[0] == '#'))
        m->SetColor(k, v.get<Color>());
      else if (v.is_array()) {
        Vec4 x(0.0f);
        if (v.size() < 2 || v.size() > 4) throw std::runtime_error("property '" + k + "': expected 2 to 4 numbers");
        // Components not given stay 0: [3, 4] is stored as (3, 4, 0, 0).
        for (std::size_t i = 0; i < v.size(); ++i) x[static_cast<int>(i)] = v[i].get<float>();
        m->SetVector(k, x);
      } else if (v.is_string()) {
        auto t = Texture::Load(v.get<std::string>());
        m->SetTexture(k, t);
      } else if (v.is_object()) {  // a texture with placement: {"texture": path, "offset": [..], "scale": [..]}
        // Each key is optional, so a placement can be given without naming a texture.
        if (v.contains("texture")) m->SetTexture(k, Texture::Load(v.at("texture").get<std::string>()));
        if (v.contains("offset")) m->SetTextureOffset(k, v.at("offset").get<Vec2>());
        if (v.contains("scale")) m->SetTextureScale(k, v.at("scale").get<Vec2>());
      } else {
        throw std::runtime_error("property '" + k + "': unsupported value");
      }
    }
  }
  return m;
}

// Writes the long form: the main colour goes under "properties" as "_Color", not as the "color"
// shortcut. Blend and queue are written even at their defaults, so FromJson has nothing to infer
// from the alpha.
json Material::ToJson() const {
  json j;
  j["name"] = name;
  j["shader"] = shader;
  j["blend"] = blend == BlendMode::Opaque ? "opaque" : blend == BlendMode::Transparent ? "transparent" : "additive";
  j["renderQueue"] = renderQueue;
  json p = json::object();
  for (auto& [k, v] : colors_) p[k] = v;
  for (auto& [k, v] : floats_) p[k] = v;
  for (auto& [k, v] : vectors_) p[k] = json::array({v.x, v.y, v.z, v.w});
  for (auto& [k, t] : textures_) {
    json tj = json::object();
    if (t && !t->name.empty()) tj["texture"] = t->name;
    if (offsets_.count(k)) tj["offset"] = offsets_.at(k);
    if (scales_.count(k)) tj["scale"] = scales_.at(k);
    p[k] = tj;
  }
  j["properties"] = std::move(p);
  return j;
}

std::shared_ptr<Material> Material::Load(const std::string& name) {
  // Weak pointers let a material die with its last user; the next Load then reads the file again.
  // Failures are not stored, so each later call tries the file anew.
  static std::map<std::string, std::weak_ptr<Material>> cache;
  if (auto it = cache.find(name); it != cache.end())
    if (auto m = it->second.lock()) return m;
  const std::string file = "materials/" + name + ".json";
  auto text = Assets::ReadText(file);
  if (!text) {
    log::Error("material '{}' not found ({})", name, file);
    return nullptr;
  }
  // The flags ask for a discarded value instead of an exception and allow comments in the file.
  // The throw below brings a syntax error to the same log line as a malformed material.
  json j = json::parse(*text, nullptr, false, true);
  try {
    if (j.is_discarded()) throw std::runtime_error("not valid JSON");
    auto m = FromJson(j);
    if (!j.contains("name")) m->name = name;
    m->assetName = name;
    // Stored once the material is complete, so a broken file never enters the cache.
    cache[name] = m;
    return m;
  } catch (const std::exception& e) {
    log::Error("{}: {}", file, e.what());
    return nullptr;
  }
}

json Codec<MaterialRef>::Save(const MaterialRef& m, SaveContext&) {
  if (!m) return nullptr;
  if (!m->assetName.empty()) return m->assetName;
  return m->ToJson();
}

// Mirrors Save: null, a name for the shared asset, or an inline object that belongs to this holder
// alone.
void Codec<MaterialRef>::Load(MaterialRef& m, const json& j, LoadContext& ctx) {
  if (j.is_null()) {
    m.reset();
    return;
  }
  if (j.is_string()) {
    m = Material::Load(j.get<std::string>());
    if (!m) ctx.Fail("no material '" + j.get<std::string>() + "' under materials/");
    return;
  }
  try {
    // When FromJson throws, the assignment has not happened and m keeps its earlier value.
    m = Material::FromJson(j);
  } catch (const std::exception& e) {
    ctx.Fail(e.what());
  }
}

}  // namespace eng
