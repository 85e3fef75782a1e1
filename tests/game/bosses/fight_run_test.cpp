// Boss fights played through the executable with the keyboard, in the real level: the bear is put
// at the foot of the basement ramp (and Cage 1 behind the rat's room), walks into the rat's start
// trigger, waits out of reach, steps in each time the head lands and attacks; three hits beat the
// rat, the bear takes key 24 where it lay and frees the bear of Cage 1, and the save holds it.
// The rat attacks only with head slams here (a scene value), so the fight takes 25 s. A second run
// dies mid-fight, revives and still wins.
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

// Into the trigger (the rat wakes), past the intro line, 4 units on.
std::vector<Press> RatIntro() {
  return {{5, "R", true},       {7, "R", false},       {10, "W", true},       {70, "W", false},
          {110, "Space", true}, {112, "Space", false}, {150, "Space", true}, {152, "Space", false},
          {156, "R", true},     {158, "R", false},     {300, "W", true},      {340, "W", false}};
}

// At a landing of the head: a step in and five attacks; then, unless it was the last, a step back
// out of the next slam's reach.
void HitTheHead(std::vector<Press>& p, int land, bool stepBack) {
  p.push_back({land + 1, "W", true});
  p.push_back({land + 25, "W", false});
  for (int i = 0; i < 5; ++i) {
    p.push_back({land + 26 + 10 * i, "F", true});
    p.push_back({land + 28 + 10 * i, "F", false});
  }
  if (!stepBack) return;
  p.push_back({land + 75, "S", true});
  p.push_back({land + 99, "S", false});
}

// The end cutscene over: on over the key into Cage 1 and attack it.
void IntoTheCage(std::vector<Press>& p, int from) {
  for (const Press& e : std::vector<Press>{{from, "R", true},         {from + 2, "R", false},
                                           {from + 5, "W", true},     {from + 145, "W", false},
                                           {from + 147, "F", true},   {from + 150, "F", false},
                                           {from + 185, "F", true},   {from + 188, "F", false}})
    p.push_back(e);
}

void Sort(std::vector<Press>& p) {
  std::stable_sort(p.begin(), p.end(), [](const Press& a, const Press& b) { return a.frame < b.frame; });
}

// The head lands 5 s apart from 7 s in: three windows, each hit.
std::vector<Press> RatFight() {
  std::vector<Press> p = RatIntro();
  for (int land : {421, 721, 1021}) HitTheHead(p, land, true);
  IntoTheCage(p, 1255);
  Sort(p);
  return p;
}

// One hit, then the bear stays in reach: the next slam costs a heart and the one after walking
// into its landing spot the last. On the game-over screen Up selects "Revive", Enter confirms it
// and Enter takes the (first, free) reward; a press leaves the revive screen. The rat resumes
// 2 s later and two more hits beat it.
std::vector<Press> RatFightWithADeath() {
  std::vector<Press> p = RatIntro();
  HitTheHead(p, 421, false);
  for (const Press& e : std::vector<Press>{{940, "W", true},      {966, "W", false},      {1110, "Up", true},
                                           {1112, "Up", false},   {1130, "Enter", true},  {1132, "Enter", false},
                                           {1160, "Enter", true}, {1162, "Enter", false}, {1200, "Space", true},
                                           {1202, "Space", false}})
    p.push_back(e);
  HitTheHead(p, 1411, true);
  HitTheHead(p, 1711, false);
  IntoTheCage(p, 1935);
  Sort(p);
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

TEST(BossFightRunTest, ADeathAndARevivalMidFightStillEndInTheRatBeatenAndTheBearFreed) {
  TempDir dir;
  CopyLevel(dir, "level_4", RatFightScene);
  const FightResult run = Play(dir, "level_4", RatFightWithADeath(), 2200);

  EXPECT_EQ(DumpObject(run.dump, "Rat Room/Rat Boss"), nullptr) << "the rat is gone";
  const nlohmann::json* hearts = DumpComponent(DumpObject(run.dump, "Level Managers"), "HealthManager");
  ASSERT_NE(hearts, nullptr);
  EXPECT_FALSE((*hearts)["state"]["isPlayerDead"].get<bool>());
  EXPECT_EQ((*hearts)["fields"]["health"].get<int>(), 3) << "revived with full hearts, not hit again";
  const nlohmann::json* cageBox = DumpComponent(DumpObject(run.dump, "Cages/Cage 1"), "BoxCollider");
  ASSERT_NE(cageBox, nullptr);
  EXPECT_FALSE((*cageBox)["enabled"].get<bool>()) << "Cage 1 did not open";
  ASSERT_FALSE(run.slot.is_null()) << "no readable save";
  EXPECT_TRUE(run.slot.at("savedBears").at(24).get<bool>());
}
