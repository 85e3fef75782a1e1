#include "engine/math/json_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng::json_check {

using nlohmann::json;

void Fail(const std::string& what) { throw std::runtime_error(what); }

void OnlyKeys(const json& j, std::initializer_list<std::string_view> keys, std::string_view what) {
  for (auto& [k, v] : j.items())
    if (std::find(keys.begin(), keys.end(), k) == keys.end()) Fail(fmt::format("unknown key \"{}\" in {}", k, what));
}

float FiniteNumber(const json& j, std::string_view what) {
  if (!j.is_number()) Fail(fmt::format("expected a number for {}, got {}", what, j.dump()));
  float v = j.get<float>();
  if (!std::isfinite(v)) Fail(fmt::format("{} must be finite", what));
  return v;
}

std::string NameField(const json& j, const char* key, std::string_view what) {
  if (!j.contains(key) || !j[key].is_string()) Fail(fmt::format("{} needs a \"{}\" name", what, key));
  return j[key].get<std::string>();
}

}  // namespace eng::json_check
