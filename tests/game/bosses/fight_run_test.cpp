// Boss fights played through the executable with the keyboard, in the real level: the bear is put
// at the foot of the basement ramp (and Cage 1 behind the rat's room), walks into the rat's start
// trigger, waits out of reach, steps in each time the head lands and attacks; three hits beat the
// rat, the bear takes key 24 where it lay and frees the bear of Cage 1, and the save holds it.
// The rat attacks only with head slams here (a scene value), so the fight takes 25 s. A second run
// dies mid-fight, revives and still wins. The guardian walks into its blocks. The turtle is fought
// with its tuned stuns and speeds from a recorded stick: it dodges the shell, hits it in each stun,
// keeps clear of the rocks, takes the key and frees the bear of Cage 7; at 10 frames a second, as
// its 50 s of game time would take too long at 60.
#include "game/core/save_manager.h"
#include "support/dump.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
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

// The guardian's fight: the bear north of its start trigger facing it, the three blocks laid in the
// guardian's way to the bear (it walks into each in turn), no minions, Cage 1 south of the tomb.
void GuardianFightScene(nlohmann::json& j) {
  if (nlohmann::json* p = Root(j, "template", "Player")) {
    (*p)["position"] = {0, 0.9, -59};
    (*p)["rotation"] = {0, 0, 0};
  }
  if (nlohmann::json* cage = Child(Root(j, "name", "Cages"), "Cage 1")) {
    (*cage)["position"] = {0, 0, -90};
    (*cage)["rotation"] = {0, 0, 0};
  }
  nlohmann::json* fight = Root(j, "name", "Guardian Fight");
  if (nlohmann::json* blocks = Child(fight, "Guardian Blocks")) {
    const double z[] = {-76, -68, -61};
    for (std::size_t i = 0; i < 3 && i < (*blocks)["children"].size(); ++i) (*blocks)["children"][i]["position"] = {0, 0.6, z[i]};
  }
  if (nlohmann::json* g = Child(fight, "Guardian Boss")) (*g)["overrides"]["."]["components"]["GuardianBoss"]["minionPrefab"] = "";
}

// Into the trigger: the intro drops the bear inside the gate; past the line. The guardian walks into
// the blocks by itself; then, the camera behind the bear, back south over the key (a block taken on
// the way is dropped by the first attack) into Cage 1.
std::vector<Press> GuardianFight() {
  return {{5, "R", true},       {7, "R", false},       {10, "W", true},       {50, "W", false},
          {120, "Space", true}, {122, "Space", false}, {160, "Space", true}, {162, "Space", false},
          {990, "R", true},     {992, "R", false},     {1000, "S", true},     {1360, "S", false},
          {1362, "F", true},    {1365, "F", false},    {1400, "F", true},     {1403, "F", false},
          {1440, "F", true},    {1443, "F", false}};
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

// The turtle's fight: the bear in the gate garden south of the start trigger, the camera behind it
// facing north, Cage 7 inside the court by its south wall.
void TurtleFightScene(nlohmann::json& j) {
  if (nlohmann::json* p = Root(j, "template", "Player")) {
    (*p)["position"] = {0, 0.9, 50};
    (*p)["rotation"] = {0, 0, 0};
  }
  if (nlohmann::json* rig = Root(j, "template", "Camera Rig")) {
    (*rig)["position"] = {0, 0, 50};
    (*rig)["rotation"] = {0, 0, 0};
  }
  if (nlohmann::json* cage = Child(Root(j, "name", "Cages"), "Cage 7")) {
    (*cage)["position"] = {0, 0, 75};
    (*cage)["rotation"] = {0, 0, 0};
  }
}

// Into the trigger, past the intro line; then an attack in each of the three stuns, and one at
// the cage once the key is taken (10 frames a second).
const std::vector<Press> kTurtleKeys = {
    {5, "W", true}, {30, "W", false}, {70, "Space", true}, {71, "Space", false}, {75, "Space", true},
    {76, "Space", false}, {126, "F", true}, {127, "F", false}, {277, "F", true}, {278, "F", false},
    {449, "F", true}, {450, "F", false}, {541, "F", true}, {542, "F", false}};

// The stick from a frame on, recorded from a fight played by watching the shell: aside from its
// runs at the bear, to it once stunned, away from the falling rocks, then over the key to the cage.
struct Stick {
  int frame;
  double x, y;
};
const std::vector<Stick> kTurtleStick = {
    {80, 0, 0}, {92, -1, 0}, {94, -1, -0.016}, {96, -0.994, -0.106}, {98, -0.957, -0.289},
    {100, -0.809, -0.588}, {102, -0.395, -0.919}, {104, 0, 0}, {110, -0.02, 1}, {114, -0.023, 1},
    {118, -0.861, 0.509}, {120, 0.004, 1}, {122, 0.022, 1}, {124, 0.013, 1}, {126, 0, 0},
    {130, -0.812, -0.583}, {134, 0, 0}, {150, -1, 0.001}, {152, -1, -0.013}, {154, -0.996, -0.093},
    {156, -0.963, -0.27}, {158, -0.797, -0.604}, {160, -0.218, -0.976}, {162, 0, 0}, {177, -1, 0.01},
    {179, -1, 0.001}, {181, -0.999, -0.044}, {183, -0.992, -0.125}, {185, -0.969, -0.245}, {187, 0, 0},
    {202, -1, 0.008}, {204, -1, -0.022}, {206, -0.971, -0.24}, {208, -0.396, -0.918}, {210, 0, 0},
    {225, -0.01, 1}, {229, 0.268, -0.963}, {231, 0.578, -0.816}, {233, 0.543, -0.84}, {235, -0.009, 1},
    {239, -0.005, 1}, {243, -0.983, -0.186}, {245, -0.555, 0.832}, {247, 0.008, 1}, {251, 0.003, 1},
    {255, 0, 1}, {267, -0.001, 1}, {277, 0, 0}, {281, 0.149, -0.989}, {285, 0, 0},
    {301, -1, -0.001}, {303, -1, -0.014}, {305, -0.995, -0.101}, {307, -0.945, -0.326}, {309, -0.561, -0.828},
    {311, 0, 0}, {320, -1, -0.002}, {322, -1, -0.013}, {324, -0.996, -0.094}, {326, -0.954, -0.301},
    {328, -0.645, -0.764}, {330, 0.317, -0.948}, {332, 0, 0}, {338, -1, 0.008}, {340, -1, -0.007},
    {342, -0.996, -0.088}, {344, -0.956, -0.294}, {346, -0.648, -0.761}, {348, 0, 0}, {360, -1, -0.015},
    {362, -1, -0.026}, {364, -0.995, -0.105}, {366, -0.95, -0.311}, {368, -0.628, -0.778}, {370, 0, 0},
    {382, -1, 0}, {384, -1, -0.013}, {386, -0.996, -0.091}, {388, -0.96, -0.28}, {390, -0.711, -0.704},
    {392, 0.187, -0.982}, {394, 0, 0}, {403, -0.013, 1}, {407, -0.011, 1}, {411, -0.008, 1},
    {415, -0.003, 1}, {419, -0.228, 0.974}, {421, 0.492, -0.87}, {423, 0.818, -0.575}, {425, 0.795, -0.607},
    {427, -0.014, 1}, {431, -0.005, 1}, {435, -0.001, 1}, {439, 0.8, 0.6}, {441, -0.011, 1},
    {447, -0.006, 1}, {449, 0, 0}, {493, 0.529, -0.848}, {496, 0.748, 0.664}, {499, -0.59, 0.807},
    {502, -0.785, 0.62}, {505, -0.716, 0.699}, {508, -0.438, 0.899}, {511, -0.057, 0.998}, {514, 0.29, 0.957},
    {517, 0.78, 0.625}, {520, 0.063, -0.998}, {523, -0.217, 0.976}, {526, -0.282, 0.959}, {529, -0.281, 0.96},
    {532, -0.237, 0.971}, {535, -0.173, 0.985}, {538, -0.078, 0.997}, {541, 0, 0}};

std::string StickLines(const std::vector<Stick>& sticks) {
  std::string out;
  char line[160];
  for (const Stick& s : sticks) {
    std::snprintf(line, sizeof line, "{\"frame\":%d,\"axis\":\"MoveX\",\"value\":%.3f}\n", s.frame, s.x);
    out += line;
    std::snprintf(line, sizeof line, "{\"frame\":%d,\"axis\":\"MoveY\",\"value\":%.3f}\n", s.frame, s.y);
    out += line;
  }
  return out;
}

struct FightResult {
  nlohmann::json dump;
  nlohmann::json slot;
};

FightResult Play(const TempDir& dir, const std::string& level, const std::vector<Press>& presses, int frames,
                 const std::string& moreInput = "", const std::string& dt = "") {
  std::string script = moreInput;
  for (const Press& p : presses) script += KeyLine(p.frame, p.key, p.down) + "\n";
  dir.Write("input.jsonl", script);
  const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene " + level + " --frames " +
                          std::to_string(frames) + (dt.empty() ? "" : " --dt " + dt) + " --assets " + dir.str() + "/assets --input " + dir.str() +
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

TEST(BossFightRunTest, TheGuardianWalkingIntoItsBlocksLeavesKey16WhichFreesTheBearOfCage1) {
  TempDir dir;
  CopyLevel(dir, "level_3", GuardianFightScene);
  const FightResult run = Play(dir, "level_3", GuardianFight(), 1500);

  EXPECT_EQ(DumpObject(run.dump, "Guardian Fight/Guardian Boss"), nullptr) << "the guardian is gone";
  const nlohmann::json* bridge = DumpObject(run.dump, "Guardian Fight/Bridge");
  ASSERT_NE(bridge, nullptr);
  EXPECT_TRUE((*bridge)["active"].get<bool>()) << "the bridge is shown";
  const nlohmann::json* cageBox = DumpComponent(DumpObject(run.dump, "Cages/Cage 1"), "BoxCollider");
  ASSERT_NE(cageBox, nullptr);
  EXPECT_FALSE((*cageBox)["enabled"].get<bool>()) << "Cage 1 did not open";
  ASSERT_FALSE(run.slot.is_null()) << "no readable save";
  for (int i = 16; i < 24; ++i) EXPECT_EQ(run.slot.at("savedBears").at(i).get<bool>(), i == 16) << "bear " << i;
}

TEST(BossFightRunTest, TheTurtleStunnedAndHitThreeTimesLeavesKey6WhichFreesTheBearOfCage7) {
  TempDir dir;
  CopyLevel(dir, "level_1", TurtleFightScene);
  const FightResult run = Play(dir, "level_1", kTurtleKeys, 560, StickLines(kTurtleStick), "0.1");

  EXPECT_EQ(DumpObject(run.dump, "Turtle Arena/Turtle Boss"), nullptr) << "the turtle is gone";
  const nlohmann::json* shell = DumpObject(run.dump, "Turtle Arena/Turtle Shell");
  ASSERT_NE(shell, nullptr);
  EXPECT_TRUE((*shell)["active"].get<bool>()) << "the dead shell is shown";
  const nlohmann::json* hearts = DumpComponent(DumpObject(run.dump, "Level Managers"), "HealthManager");
  ASSERT_NE(hearts, nullptr);
  EXPECT_FALSE((*hearts)["state"]["isPlayerDead"].get<bool>());
  const nlohmann::json* cageBox = DumpComponent(DumpObject(run.dump, "Cages/Cage 7"), "BoxCollider");
  ASSERT_NE(cageBox, nullptr);
  EXPECT_FALSE((*cageBox)["enabled"].get<bool>()) << "Cage 7 did not open";
  ASSERT_FALSE(run.slot.is_null()) << "no readable save";
  for (int i = 0; i < 8; ++i) EXPECT_EQ(run.slot.at("savedBears").at(i).get<bool>(), i == 6) << "bear " << i;
}
