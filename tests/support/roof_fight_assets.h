#pragma once
// The shipped assets with a hive that starts at the companion's roof fight, for the black-box
// tests that fight the purple bear: the hive's checkpoint 7 at load, the roof's trigger where the
// companion appears, and the companion's roof start beside the arena's opening on the east slab.
// What the fight does not need (the helix's platforms, the sphere's shell and pillars, the first
// areas' content) is left out, to keep the run short. The companion then beats the boss with
// nothing but attack presses (AttackPresses), and the game goes on by itself through its ending.
#include "support/fixture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace twk::test {

// The shipped assets under `dir`/assets (linked), their scenes copied, and the hive's scene parsed
// for a case to edit; WriteHive puts it back. Run the game with --assets `dir`/assets.
inline nlohmann::json CopyAssetsWithHive(const TempDir& dir) {
  namespace fs = std::filesystem;
  const fs::path real(TWK_DEFAULT_ASSETS_DIR);
  const fs::path root = dir.path() / "assets";
  fs::create_directories(root / "scenes");
  for (const auto& entry : fs::directory_iterator(real))
    if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(real / "scenes"))
    fs::copy_file(entry.path(), root / "scenes" / entry.path().filename());
  std::ifstream in(real / "scenes" / "hive.json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, true, true);
}

inline void WriteHive(const TempDir& dir, const nlohmann::json& scene) {
  std::ofstream(dir.path() / "assets" / "scenes" / "hive.json") << scene.dump();
}

// An object that loads the hive's checkpoint n at the scene's start.
inline nlohmann::json StartAtCheckpoint(int n) {
  return {{"name", "Test Start"},
          {"components", {{{"type", "OnLoadAction"},
                           {"loadAction",
                            {{{"target", "Hive#HiveManager"}, {"method", "SetCheckpoint"}, {"arg", n}},
                             {{"target", "Hive#HiveManager"}, {"method", "LoadCheckpoint"}}}}}}}};
}

// The roof fight's hive (see above) under `dir`/assets.
inline void WriteRoofFightAssets(const TempDir& dir) {
  nlohmann::json scene = CopyAssetsWithHive(dir);
  auto find = [](nlohmann::json& objects, const std::string& name) -> nlohmann::json& {
    for (auto& o : objects)
      if (o.value("name", "") == name) return o;
    throw std::runtime_error("no " + name);
  };
  nlohmann::json& boss = find(scene["objects"], "Boss Area");
  find(find(boss["children"], "Helix")["children"], "Platforms")["children"] = nlohmann::json::array();
  nlohmann::json& sphere = find(boss["children"], "Sphere");
  const nlohmann::json start = find(boss["children"], "Vureze")["position"];
  nlohmann::json& trigger = find(sphere["children"], "Roof Trigger");
  trigger["position"] = start;
  trigger.erase("rotation");
  find(sphere["children"], "Shell")["children"] = nlohmann::json::array();
  find(sphere["children"], "Pillars")["children"] = nlohmann::json::array();
  // Two corners on the east slab, the companion between them near the opening: the boss lands
  // within reach of its swipes and, walking, meets it on the way to the roof's edge.
  nlohmann::json& roof = find(boss["children"], "Roof");
  find(roof["children"], "Roof Start")["position"] = {13, 89.34, 800};
  find(roof["children"], "Corners")["children"] = {{{"name", "Corner 1"}, {"position", {16, 0, 10}}},
                                                    {{"name", "Corner 2"}, {"position", {16, 0, -10}}}};
  for (auto& area : find(scene["objects"], "Areas")["children"]) area["children"] = nlohmann::json::array();
  scene["objects"].push_back(StartAtCheckpoint(7));
  WriteHive(dir, scene);
}

// The attack pressed every 1.1 s of game time, for `frames` frames of `dt` seconds.
inline std::string AttackPresses(int frames, float dt) {
  std::string s;
  const int every = static_cast<int>(1.1f / dt + 0.5f);
  for (int f = 5; f < frames; f += every)
    s += R"({"frame":)" + std::to_string(f) + R"(,"button":"Attack","down":true})" "\n" R"({"frame":)" +
         std::to_string(f + 1) + R"(,"button":"Attack","down":false})" "\n";
  return s;
}

}  // namespace twk::test
