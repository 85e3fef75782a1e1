#pragma once
// Reading the executable's --dump document and writing its scripted key input, for the tests that
// drive the game as a black box.
#include <nlohmann/json.hpp>

#include <string>

namespace twk::test {

// One line of scripted input: a keyboard key going down or up at a frame.
inline std::string KeyLine(int frame, const std::string& key, bool down) {
  return R"({"frame":)" + std::to_string(frame) + R"(,"key":")" + key + R"(","down":)" + (down ? "true" : "false") +
         "}";
}

// The dumped object at a path, or null.
inline const nlohmann::json* DumpObject(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

// A dumped object's component of a type, or null (also for a null object).
inline const nlohmann::json* DumpComponent(const nlohmann::json* object, const std::string& type) {
  if (!object) return nullptr;
  for (const auto& c : (*object)["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

}  // namespace twk::test
