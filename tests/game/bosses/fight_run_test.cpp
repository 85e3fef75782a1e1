// Boss fights played through the executable with the keyboard, in the real level: the bear is put
// at the foot of the basement ramp (and Cage 1 behind the rat's room), walks into the rat's start
// trigger, waits out of reach, steps in each time the head lands and attacks; three hits beat the
// rat, the bear takes key 24 where it lay and frees the bear of Cage 1, and the save holds it.
// The rat attacks only with head slams here (a scene value), so the fight takes 25 s.
#include "game/core/save_manager.h"
#include "support/dump.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using twk::test::DumpComponent;
using twk::test::DumpObject;
using twk::test::KeyLine;
using twk::test::RunCommand;
using twk::test::TempDir;

namespace {

namespace fs = std::filesystem;

struct Press {
  int frame;
  const char* key;
  bool down;
};

// A copy of the shipped assets with the level changed by `edit`.
void CopyLevel(const TempDir& dir, const std::string& level, const std::function<void(nlohmann::json&)>& edit) {
  fs::copy(TWK_DEFAULT_ASSETS_DIR, dir.path() / "assets", fs::copy_options::recursive);
  const fs::path scene = dir.path() / "assets" / "scenes" / (level + ".json");
  std::ifstream in(scene);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, true, true);
  in.close();
  edit(j);
  std::ofstream(scene) << j.dump();
}

nlohmann::json* Root(nlohmann::json& scene, const std::string& key, const std::string& value) {
  for (auto& o : scene["objects"])
    if (o.value(key, "") == value) return &o;
  return nullptr;
}

nlohmann::json* Child(nlohmann::json* parent, const std::string& name) {
  if (!parent) return nullptr;
  for (auto& c : (*parent)["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

// The rat's fight: the bear at the ramp's foot facing the rat, Cage 1 behind its room.
void RatFightScene(nlohmann::json& j) {
  if (nlohmann::json* p = Root(j, "template", "Player")) {
    (*p)["position"] = {128, -11.1, 113};
    (*p)["rotation"] = {0, 0, 0};
  }
  if (nlohmann::json* cage = Child(Root(j, "name", "Cages"), "Cage 1")) (*cage)["position"] = {128, -12, 148};
  if (nlohmann::json* rat = Child(Root(j, "name", "Rat Room"), "Rat Boss"))
    (*rat)["overrides"]["."]["components"]["RatBoss"]["attackSequence"] = {1};
}

// Into the trigger (the rat wakes), past the intro line, 4 units on; at each landing of the head
// (5 s apart from 7 s in) a step in, five attacks, a step back out of the next slam's reach.
std::vector<Press> RatFight() {
  std::vector<Press> p = {{5, "R", true},        {7, "R", false},       {10, "W", true},  {70, "W", false},
                          {110, "Space", true},  {112, "Space", false}, {150, "Space", true}, {152, "Space", false},
                          {156, "R", true},      {158, "R", false},     {300, "W", true}, {340, "W", false}};
  for (int land : {421, 721, 1021}) {
    p.push_back({land + 1, "W", true});
    p.push_back({land + 25, "W", false});
    for (int i = 0; i < 5; ++i) {
      p.push_back({land + 26 + 10 * i, "F", true});
      p.push_back({land + 28 + 10 * i, "F", false});
    }
    p.push_back({land + 75, "S", true});
    p.push_back({land + 99, "S", false});
  }
  // The end cutscene over, the camera behind the bear again: on over the key into Cage 1.
  for (const Press& e : std::vector<Press>{{1255, "R", true}, {1257, "R", false}, {1260, "W", true}, {1400, "W", false},
                                           {1402, "F", true}, {1405, "F", false}, {1440, "F", true}, {1443, "F", false}})
    p.push_back(e);
  std::stable_sort(p.begin(), p.end(), [](const Press& a, const Press& b) { return a.frame < b.frame; });
  return p;
}

struct FightResult {
  nlohmann::json dump;
  nlohmann::json slot;
};

FightResult Play(const TempDir& dir, const std::string& level, const std::vector<Press>& presses, int frames) {
  std::string script;
  for (const Press& p : presses) script += KeyLine(p.frame, p.key, p.down) + "\n";
  dir.Write("input.jsonl", script);
  const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene " + level + " --frames " +
                          std::to_string(frames) + " --assets " + dir.str() + "/assets --input " + dir.str() +
                          "/input.jsonl --data-dir " + dir.str() + "/data --dump " + dir.str() + "/dump.json 2>/dev/null";
  const auto r = RunCommand(cmd);
  EXPECT_EQ(r.code, 0) << cmd;
  FightResult run;
  run.dump = nlohmann::json::parse(dir.Read("dump.json"));
  const auto plain = SaveManager::Unscramble(dir.Read("data/data.json"));
  if (plain) run.slot = nlohmann::json::parse(*plain).at("saveA");
  return run;
}

}  // namespace

TEST(BossFightRunTest, TheRatBeatenByTheKeyboardLeavesKey24WhichFreesTheBearOfCage1) {
  TempDir dir;
  CopyLevel(dir, "level_4", RatFightScene);
  const FightResult run = Play(dir, "level_4", RatFight(), 1500);

  EXPECT_EQ(DumpObject(run.dump, "Rat Room/Rat Boss"), nullptr) << "the rat is gone";
  const nlohmann::json* wall = DumpObject(run.dump, "Rat Room/Invisible Wall");
  ASSERT_NE(wall, nullptr);
  EXPECT_FALSE((*wall)["active"].get<bool>()) << "its barrier dropped";
  const nlohmann::json* hearts = DumpComponent(DumpObject(run.dump, "Level Managers"), "HealthManager");
  ASSERT_NE(hearts, nullptr);
  EXPECT_EQ((*hearts)["fields"]["health"].get<int>(), 2) << "never hit: out of reach between the windows";
  const nlohmann::json* cageBox = DumpComponent(DumpObject(run.dump, "Cages/Cage 1"), "BoxCollider");
  ASSERT_NE(cageBox, nullptr);
  EXPECT_FALSE((*cageBox)["enabled"].get<bool>()) << "Cage 1 did not open";

  ASSERT_FALSE(run.slot.is_null()) << "no readable save";
  for (int i = 24; i < 32; ++i) EXPECT_EQ(run.slot.at("savedBears").at(i).get<bool>(), i == 24) << "bear " << i;
}
