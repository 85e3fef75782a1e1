// The hive played through the executable as a black box: the run from the entrance through the
// teleporters and checkpoint zones into the boss area; the final boss fought by the companion on
// the roof with nothing but attack presses, on to the credits and the hub; the credits scrolled to
// their end.
#include "game/core/save_manager.h"
#include "support/dump.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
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

// A used slot A with all 32 bears freed, as the game writes a plain record.
void WriteSlotWithEveryBear(const TempDir& dir) {
  nlohmann::ordered_json record;
  record["gameVersion"] = "0";
  record["playTime"] = 0;
  record["saveA"] = {{"emptySave", false}, {"savedBears", std::vector<bool>(32, true)}, {"tutorial", false}};
  dir.Write("data/data.json", record.dump());
}

struct GameRun {
  nlohmann::json dump;
  std::string trace;
};

GameRun RunGame(const TempDir& dir, const std::string& scene, int frames, const std::string& input, const std::string& extra) {
  dir.Write("input.jsonl", input);
  const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene " + scene + " --frames " +
                          std::to_string(frames) + " --input " + dir.str() + "/input.jsonl --data-dir " + dir.str() +
                          "/data --dump " + dir.str() + "/dump.json " + extra + " 2>&1";
  const auto res = RunCommand(cmd);
  EXPECT_EQ(res.code, 0) << res.out;
  GameRun run;
  run.dump = nlohmann::json::parse(dir.Read("dump.json"));
  if (fs::exists(dir.path() / "trace.csv")) run.trace = dir.Read("trace.csv");
  return run;
}

// The bear's position in every traced frame.
std::vector<std::vector<float>> TraceXYZ(const std::string& csv) {
  std::vector<std::vector<float>> out;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) f.push_back(cell);
    if (f.size() == 6) out.push_back({std::stof(f[3]), std::stof(f[4]), std::stof(f[5])});
  }
  return out;
}

// The x of the bear in every traced frame.
std::vector<std::pair<float, float>> TraceXZ(const std::string& csv) {
  std::vector<std::pair<float, float>> out;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) f.push_back(cell);
    if (f.size() == 6) out.emplace_back(std::stof(f[3]), std::stof(f[5]));
  }
  return out;
}

// The shipped assets under dir/assets (linked), their scenes copied, and the hive's scene parsed
// for a case to edit; WriteHive puts it back.
nlohmann::json CopyAssetsWithHive(const TempDir& dir) {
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

void WriteHive(const TempDir& dir, const nlohmann::json& scene) {
  std::ofstream(dir.path() / "assets" / "scenes" / "hive.json") << scene.dump();
}

// An object that loads the hive's checkpoint n at the scene's start.
nlohmann::json StartAtCheckpoint(int n) {
  return {{"name", "Test Start"},
          {"components", {{{"type", "OnLoadAction"},
                           {"loadAction",
                            {{{"target", "Hive#HiveManager"}, {"method", "SetCheckpoint"}, {"arg", n}},
                             {{"target", "Hive#HiveManager"}, {"method", "LoadCheckpoint"}}}}}}}};
}

// The shipped assets with a hive where the companion starts its fight: the hive's checkpoint 7
// at load, the roof's trigger where the companion appears, and the companion's roof start beside
// the arena's opening on the east slab. What the fight does not need is left out, to keep the run
// short.
void WriteRoofFightAssets(const TempDir& dir) {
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

// The attack pressed every 1.1 s of game time at the given frame time.
std::string AttackPresses(int frames, float dt) {
  std::string s;
  const int every = static_cast<int>(1.1f / dt + 0.5f);
  for (int f = 5; f < frames; f += every)
    s += R"({"frame":)" + std::to_string(f) + R"(,"button":"Attack","down":true})" "\n" R"({"frame":)" +
         std::to_string(f + 1) + R"(,"button":"Attack","down":false})" "\n";
  return s;
}

}  // namespace

TEST(HiveRunnerTest, RunningNorthFromTheEntranceTakesEveryTeleporterAndCheckpointIntoTheBossArea) {
  TempDir dir;
  WriteSlotWithEveryBear(dir);
  const GameRun run = RunGame(dir, "hive", 1560, KeyLine(5, "W", true) + "\n", "--trace " + dir.str() +
                                                                            "/trace.csv --trace-objects Player");
  const auto* hive = DumpComponent(DumpObject(run.dump, "Hive"), "HiveManager");
  ASSERT_NE(hive, nullptr);
  EXPECT_EQ((*hive)["fields"]["currentCheckpoint"], 4);
  EXPECT_EQ((*hive)["state"]["currentArea"], 2);
  EXPECT_FALSE((*DumpObject(run.dump, "Areas/Hive Entrance"))["active"].get<bool>());
  EXPECT_TRUE((*DumpObject(run.dump, "Boss Area"))["active"].get<bool>());

  // The corridors in their order: x 0, 200, 400, 440, then the boss area's arrival north of z 350.
  const auto path = TraceXZ(run.trace);
  ASSERT_FALSE(path.empty());
  std::vector<float> corridors;
  for (const auto& [x, z] : path) {
    const float c = z > 300 ? 1000.0f : x;
    if (corridors.empty() || corridors.back() != c) corridors.push_back(c);
  }
  EXPECT_EQ(corridors, (std::vector<float>{0, 200, 400, 440, 1000}));
  EXPECT_GT(path.back().second, 352.0f) << "the bear walks on from the boss entrance";
}

TEST(HiveRunnerTest, TheCompanionBeatsThePurpleBearOnTheRoofAndTheGameGoesOnToTheCreditsAndTheHub) {
  TempDir dir;
  WriteSlotWithEveryBear(dir);
  WriteRoofFightAssets(dir);
  constexpr float kDt = 0.1f;
  constexpr int kFrames = 1600;
  const GameRun run = RunGame(dir, "hive", kFrames, AttackPresses(kFrames, kDt),
                          "--dt 0.1 --assets " + dir.str() + "/assets");
  const auto text = SaveManager::Unscramble(dir.Read("data/data.json"));
  ASSERT_TRUE(text) << "the credits were not reached: nothing was saved";
  EXPECT_TRUE(nlohmann::json::parse(*text)["saveA"]["finalBoss"].get<bool>());
  EXPECT_EQ(run.dump["scene"], "hub") << "the credits did not go on to the hub";
}

TEST(HiveRunnerTest, AFallIntoTheHoneySeaBeforeTheAscentCostsAHeartAndPutsTheBearBackOnTheArrivalFloor) {
  TempDir dir;
  WriteSlotWithEveryBear(dir);
  nlohmann::json scene = CopyAssetsWithHive(dir);
  scene["objects"].push_back(StartAtCheckpoint(4));
  WriteHive(dir, scene);
  // West off the arrival floor (20 wide) and down into the honey 30 below.
  const std::string input = KeyLine(200, "A", true) + "\n" + KeyLine(400, "A", false) + "\n";
  const GameRun run = RunGame(dir, "hive", 700, input,
                              "--assets " + dir.str() + "/assets --trace " + dir.str() + "/trace.csv --trace-objects Player");
  float lowest = 0;
  for (const auto& line : TraceXYZ(run.trace)) lowest = std::min(lowest, line[1]);
  EXPECT_LT(lowest, -15) << "the bear did not fall";
  const auto* bear = DumpObject(run.dump, "Player");
  ASSERT_NE(bear, nullptr);
  EXPECT_NEAR((*bear)["position"][1].get<float>(), 0.9f, 0.1f);
  EXPECT_NEAR((*bear)["position"][2].get<float>(), 352, 0.5f) << "back on the arrival floor";
  const auto* health = DumpComponent(DumpObject(run.dump, "Level Managers"), "HealthManager");
  ASSERT_NE(health, nullptr);
  EXPECT_EQ((*health)["fields"]["health"], 2) << "a heart less";
}

TEST(HiveRunnerTest, TheCreditsFromTheTitleScrollToTheirEndAndGoBackToTheTitle) {
  TempDir dir;
  WriteSlotWithEveryBear(dir);
  const GameRun run = RunGame(dir, "credits", 800, "", "--dt 0.05");
  EXPECT_EQ(run.dump["scene"], "save_select");
}
