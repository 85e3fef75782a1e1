// The hive played through the executable as a black box: the run from the entrance through the
// teleporters and checkpoint zones into the boss area; the final boss fought by the companion on
// the roof with nothing but attack presses, on to the credits and the hub; the credits scrolled to
// their end.
#include "game/core/save_manager.h"
#include "support/dump.h"
#include "support/fixture.h"
#include "support/roof_fight_assets.h"
#include "support/trace.h"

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
using twk::test::ReadTraceRows;
using twk::test::TraceRow;
using twk::test::AttackPresses;
using twk::test::CopyAssetsWithHive;
using twk::test::StartAtCheckpoint;
using twk::test::WriteHive;
using twk::test::WriteRoofFightAssets;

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
  for (const TraceRow& r : ReadTraceRows(csv)) out.push_back({r.x, r.y, r.z});
  return out;
}

// The x of the bear in every traced frame.
std::vector<std::pair<float, float>> TraceXZ(const std::string& csv) {
  std::vector<std::pair<float, float>> out;
  for (const TraceRow& r : ReadTraceRows(csv)) out.emplace_back(r.x, r.z);
  return out;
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
