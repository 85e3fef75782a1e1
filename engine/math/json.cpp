/*
 * Converts colours, curves, gradients, paths, rectangles and boxes to and from JSON through
 * to_json/from_json pairs that nlohmann::json finds by argument-dependent lookup. The object
 * readers check the type, reject unknown keys, build their result in locals and assign the target
 * last, so a failed check leaves the target as it was. Colour arrays and ReadFloats write
 * component by component instead, so there a failure can leave earlier components changed. Numbers
 * that are read go through FiniteNumber, which keeps NaN and infinity out of the math types.
 */
#include "engine/math/json.h"

#include "engine/math/json_checks.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace eng {
namespace {

using nlohmann::json;

using json_check::Fail;
using json_check::OnlyKeys;

// Describes a rejected value by what helps most in a message: an array by its length, since a
// wrong count is a common mismatch, a string by its text, and other values by their type name.
std::string Found(const json& j) {
  if (j.is_array()) return fmt::format("an array of {}", j.size());
  if (j.is_string()) return fmt::format("the string \"{}\"", j.get_ref<const std::string&>());
  return std::string(j.type_name());
}

float Number(const json& j, const char* what) { return json_check::FiniteNumber(j, what); }

// Returns a reference into j, so j must outlive the caller's loop over it. A missing key and a key
// of the wrong type get separate messages.
const json& Array(const json& j, const char* key, const char* what) {
  auto it = j.find(key);
  if (it == j.end()) Fail(fmt::format("{} needs \"{}\"", what, key));
  if (!it->is_array()) Fail(fmt::format("\"{}\" of {} must be an array, got {}", key, what, Found(*it)));
  return *it;
}

// Either case is accepted, so 'b' and 'B' both give 11. Anything else gives -1, which callers
// detect by its sign.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

namespace json_detail {

// `out` must have room for n floats. The length is checked before anything is written.
void ReadFloats(const json& j, float* out, int n, const char* what) {
  if (!j.is_array() || int(j.size()) != n) Fail(fmt::format("expected {} numbers {}, got {}", n, what, Found(j)));
  for (int i = 0; i < n; ++i) out[i] = Number(j[size_t(i)], "a vector component");
}

void WriteFloats(json& j, const float* in, int n) {
  // Assigning an array first discards whatever j held and makes n = 0 produce [] rather than null.
  j = json::array();
  for (int i = 0; i < n; ++i) j.push_back(in[i]);
}

}  // namespace json_detail

// "#ff8000" gives the bytes 255, 128 and 0, so r = 1, g is about 0.502 and b = 0, while alpha
// keeps its initial 1 because no fourth pair is present.
Color ParseHexColor(std::string_view s) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
    Fail(fmt::format("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"{}\"", s));
  float c[4] = {1, 1, 1, 1};
  // Starts past the '#' and takes two digits per step. The accepted lengths, 7 and 9, leave whole
  // pairs, so s[i + 1] stays in range and k never passes 3.
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) Fail(fmt::format("bad hex digit in colour \"{}\"", s));
    c[k] = float(hi * 16 + lo) / 255.0f;
  }
  return {c[0], c[1], c[2], c[3]};
}

void to_json(json& j, const Color& c) { j = json::array({c.r, c.g, c.b, c.a}); }

void from_json(const json& j, Color& c) {
  if (j.is_string()) {
    c = ParseHexColor(j.get_ref<const std::string&>());
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    Fail(fmt::format("expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\", got {}", Found(j)));
  // Components are checked for finiteness only and are not clamped, so values above 1 are kept.
  c.r = Number(j[0], "a colour component");
  c.g = Number(j[1], "a colour component");
  c.b = Number(j[2], "a colour component");
  // A three-component colour sets alpha to 1 rather than keeping what c held before.
  c.a = j.size() == 4 ? Number(j[3], "a colour component") : 1.0f;
}

void to_json(json& j, const Curve& c) {
  json keys = json::array();
  for (const Keyframe& k : c.Keys()) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
  j = json{{"keys", keys}};
}

void from_json(const json& j, Curve& c) {
  if (!j.is_object()) Fail(fmt::format("expected a curve {{\"keys\": [[time, value, in, out], ...]}}, got {}", Found(j)));
  OnlyKeys(j, {"keys"}, "a curve");
  std::vector<Keyframe> keys;
  for (const json& k : Array(j, "keys", "a curve")) {
    if (!k.is_array() || k.size() != 4)
      Fail(fmt::format("expected a curve key [time, value, inTangent, outTangent], got {}", Found(k)));
    keys.push_back({Number(k[0], "a key time"), Number(k[1], "a key value"), Number(k[2], "an in tangent"),
                    Number(k[3], "an out tangent")});
  }
  // The constructor sorts by time, so keys may be listed in any order.
  c = Curve(std::move(keys));
}

void to_json(json& j, const Gradient& g) {
  json colors = json::array(), alphas = json::array();
  // The key colour's alpha is not written, because a gradient takes alpha from its alpha keys.
  for (const auto& k : g.ColorKeys()) colors.push_back({k.time, json::array({k.color.r, k.color.g, k.color.b})});
  for (const auto& k : g.AlphaKeys()) alphas.push_back({k.time, k.alpha});
  j = json{{"colorKeys", colors}, {"alphaKeys", alphas}};
}

// Either list may be left out, but SetKeys replaces both, so a missing list clears those keys
// instead of keeping the old ones.
void from_json(const json& j, Gradient& g) {
  if (!j.is_object()) Fail(fmt::format("expected a gradient {{\"colorKeys\": [...], \"alphaKeys\": [...]}}, got {}", Found(j)));
  OnlyKeys(j, {"colorKeys", "alphaKeys"}, "a gradient");
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  if (j.contains("colorKeys")) {
    for (const json& k : Array(j, "colorKeys", "a gradient")) {
      if (!k.is_array() || k.size() != 2) Fail(fmt::format("expected a colour key [time, colour], got {}", Found(k)));
      GradientColorKey key;
      key.time = Number(k[0], "a colour key time");
      from_json(k[1], key.color);
      // A colour key may be written with alpha, as in "#rrggbbaa". Setting it to 1 keeps that
      // ignored value from making two otherwise equal gradients compare unequal.
      key.color.a = 1.0f;
      colors.push_back(key);
    }
  }
  if (j.contains("alphaKeys")) {
    for (const json& k : Array(j, "alphaKeys", "a gradient")) {
      if (!k.is_array() || k.size() != 2) Fail(fmt::format("expected an alpha key [time, alpha], got {}", Found(k)));
      // The JSON order is [time, alpha] but the struct holds alpha first, hence the swapped
      // indices.
      alphas.push_back({Number(k[1], "an alpha"), Number(k[0], "an alpha key time")});
    }
  }
  g.SetKeys(std::move(colors), std::move(alphas));
}

void to_json(json& j, const CurvePath& p) {
  json points = json::array();
  for (const Vec3& v : p.Points()) points.push_back(v);
  j = json{{"points", points},
           {"mode", p.GetMode() == CurvePath::Mode::Linear ? "linear" : "catmull-rom"},
           {"closed", p.Closed()}};
}

void from_json(const json& j, CurvePath& p) {
  if (!j.is_object()) Fail(fmt::format("expected a path {{\"points\": [[x, y, z], ...]}}, got {}", Found(j)));
  OnlyKeys(j, {"points", "mode", "closed"}, "a path");
  std::vector<Vec3> points;
  for (const json& v : Array(j, "points", "a path")) points.push_back(v.get<Vec3>());
  // A missing mode or closed flag gets a fixed default, whatever p held before. Rectangles and
  // boxes differ here: they keep their current values.
  CurvePath::Mode mode = CurvePath::Mode::CatmullRom;
  if (auto it = j.find("mode"); it != j.end()) {
    // Comparing with a string literal is simply false for a value of another type, so a number or
    // null also ends in the error below.
    if (*it == "linear") {
      mode = CurvePath::Mode::Linear;
    } else if (*it != "catmull-rom") {
      Fail(fmt::format("path mode must be \"linear\" or \"catmull-rom\", got {}", Found(*it)));
    }
  }
  bool closed = false;
  if (auto it = j.find("closed"); it != j.end()) {
    if (!it->is_boolean()) Fail(fmt::format("path \"closed\" must be true or false, got {}", Found(*it)));
    closed = it->get<bool>();
  }
  p = CurvePath(std::move(points), mode, closed);
}

void to_json(json& j, const Rect& r) { j = json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}; }

void from_json(const json& j, Rect& r) {
  if (!j.is_object()) Fail(fmt::format("expected a rectangle {{\"x\", \"y\", \"width\", \"height\"}}, got {}", Found(j)));
  OnlyKeys(j, {"x", "y", "width", "height"}, "a rectangle");
  // Works on a copy, so a bad "height" after a good "x" leaves r unchanged.
  Rect out = r;
  if (auto it = j.find("x"); it != j.end()) out.x = Number(*it, "a rectangle's x");
  if (auto it = j.find("y"); it != j.end()) out.y = Number(*it, "a rectangle's y");
  if (auto it = j.find("width"); it != j.end()) out.width = Number(*it, "a rectangle's width");
  if (auto it = j.find("height"); it != j.end()) out.height = Number(*it, "a rectangle's height");
  r = out;
}

void to_json(json& j, const Bounds& b) {
  // The JSON carries the full size, while Bounds stores half of it as extents.
  const Vec3 size = b.Size();
  j = json{{"center", json::array({b.center.x, b.center.y, b.center.z})}, {"size", json::array({size.x, size.y, size.z})}};
}

void from_json(const json& j, Bounds& b) {
  if (!j.is_object()) Fail(fmt::format("expected a box {{\"center\", \"size\"}}, got {}", Found(j)));
  OnlyKeys(j, {"center", "size"}, "a box");
  Vec3 center = b.center, size = b.Size();
  if (auto it = j.find("center"); it != j.end()) json_detail::ReadFloats(*it, &center[0], 3, "a box's centre [x, y, z]");
  if (auto it = j.find("size"); it != j.end()) json_detail::ReadFloats(*it, &size[0], 3, "a box's size [x, y, z]");
  // Tested after the optional reads, so it also covers a size carried over from b. Zero is allowed
  // and gives a flat or point-like box.
  if (size.x < 0 || size.y < 0 || size.z < 0) Fail("a box's size must not be negative");
  b = Bounds(center, size);
}

}  // namespace eng
