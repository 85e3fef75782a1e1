/*
 * Provides the shared checks behind the JSON readers: each test either passes or ends in Fail,
 * which throws, so code after a check can rely on it. Preview keeps the messages short whatever
 * the value's size.
 */
#include "engine/math/json_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace eng::json_check {

using nlohmann::json;

void Fail(const std::string& what) { throw std::runtime_error(what); }

void OnlyKeys(const json& j, std::initializer_list<std::string_view> keys, std::string_view what) {
  for (auto& [k, v] : j.items())
    if (std::find(keys.begin(), keys.end(), k) == keys.end()) Fail(fmt::format("unknown key \"{}\" in {}", k, what));
}

std::string Preview(const json& j) {
  // Only a structure of at most 8 elements, none of them nested, is printed in full.
  bool flat = j.is_primitive() || j.size() <= 8;
  if (flat && j.is_structured())
    for (const auto& e : j) flat = flat && e.is_primitive();
  if (!flat) return fmt::format("{} of {}", j.is_array() ? "an array" : "an object", j.size());
  // The replace handler substitutes invalid UTF-8, where the default would throw a different
  // exception while the message is being built.
  std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

float FiniteNumber(const json& j, std::string_view what) {
  if (!j.is_number()) Fail(fmt::format("expected a number for {}, got {}", what, Preview(j)));
  // Checked as a double: a value beyond a float's range would become infinity.
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(fmt::format("{} must be finite", what));
  return static_cast<float>(d);
}

std::string NameField(const json& j, const char* key, std::string_view what) {
  // The contains test must come first, since operator[] on a const json requires the key to exist.
  if (!j.contains(key) || !j[key].is_string()) Fail(fmt::format("{} needs a \"{}\" name", what, key));
  return j[key].get<std::string>();
}

}  // namespace eng::json_check
