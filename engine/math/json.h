#pragma once
// JSON forms of the math types, for scene and data loading:
//   Vec2/Vec3/Vec4  [x, y], [x, y, z], [x, y, z, w]
//   Color           [r, g, b] or [r, g, b, a] floats 0..1, or "#rrggbb" / "#rrggbbaa"
//   Curve           {"keys": [[time, value, inTangent, outTangent], ...]}
//   Gradient        {"colorKeys": [[time, colour], ...], "alphaKeys": [[time, alpha], ...]}
//   CurvePath       {"points": [[x, y, z], ...], "mode": "catmull-rom" | "linear", "closed": false}
//   Rect            {"x", "y", "width", "height"} (a key left out keeps its value)
//   Bounds          {"center": [x, y, z], "size": [x, y, z]} (likewise)
// Malformed input throws std::runtime_error saying what was expected and what was found; the
// loader adds the file and field.
#include "engine/math/curve.h"
#include "engine/math/math.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace eng {

// "#rrggbb" or "#rrggbbaa" (either case); throws std::runtime_error otherwise.
Color ParseHexColor(std::string_view text);

void to_json(nlohmann::json& j, const Color& c);
void from_json(const nlohmann::json& j, Color& c);
void to_json(nlohmann::json& j, const Curve& c);
void from_json(const nlohmann::json& j, Curve& c);
void to_json(nlohmann::json& j, const Gradient& g);
void from_json(const nlohmann::json& j, Gradient& g);
void to_json(nlohmann::json& j, const CurvePath& p);
void from_json(const nlohmann::json& j, CurvePath& p);
void to_json(nlohmann::json& j, const Rect& r);
void from_json(const nlohmann::json& j, Rect& r);
void to_json(nlohmann::json& j, const Bounds& b);
void from_json(const nlohmann::json& j, Bounds& b);

namespace json_detail {
void ReadFloats(const nlohmann::json& j, float* out, int n, const char* what);
void WriteFloats(nlohmann::json& j, const float* in, int n);
}  // namespace json_detail

}  // namespace eng

namespace nlohmann {

template <int N>
struct TwkVecSerializer {
  using V = glm::vec<N, float, glm::defaultp>;
  static void to_json(json& j, const V& v) { eng::json_detail::WriteFloats(j, &v[0], N); }
  static void from_json(const json& j, V& v) {
    static constexpr const char* kWhat[] = {"", "", "[x, y]", "[x, y, z]", "[x, y, z, w]"};
    eng::json_detail::ReadFloats(j, &v[0], N, kWhat[N]);
  }
};

template <>
struct adl_serializer<glm::vec2> : TwkVecSerializer<2> {};
template <>
struct adl_serializer<glm::vec3> : TwkVecSerializer<3> {};
template <>
struct adl_serializer<glm::vec4> : TwkVecSerializer<4> {};

}  // namespace nlohmann
