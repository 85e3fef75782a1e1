// The daily mission played through the executable as a black box: with the clock on a day whose
// mission (the lava run) is in "level_1", the bear walks to Verereziz in the hub, talks, starts
// the mission, arrives at the run's start with the level's own content hidden, hops the stones
// to Verereziz and goes back to the hub; the save then holds the token and the finished flag.
#include "game/core/save_manager.h"
#include "support/dump.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using twk::test::DumpComponent;
using twk::test::DumpObject;
using twk::test::KeyLine;
using twk::test::RunCommand;
using twk::test::TempDir;

namespace {

// 2026-01-07 12:00:00: mission day 20460, mission 0 ("mission_lava" in level 1).
constexpr long long kLavaDay = 1767787200;

void WriteSlot(const TempDir& dir) {
  nlohmann::ordered_json record;
  record["gameVersion"] = "0";
  record["playTime"] = 0;
  record["saveA"] = {{"emptySave", false}, {"savedBears", std::vector<bool>(32, false)}, {"tutorial", false}};
  dir.Write("data/data.json", record.dump());
}

std::string AxisLine(int frame, const std::string& axis, double value) {
  return R"({"frame":)" + std::to_string(frame) + R"(,"axis":")" + axis + R"(","value":)" + std::to_string(value) + "}";
}

std::string Press(int frame, const std::string& key, int hold = 2) {
  return KeyLine(frame, key, true) + "\n" + KeyLine(frame + hold, key, false) + "\n";
}

// From the hub's arrival point: turn towards the giver (south-east), straighten the camera, walk up
// to him, talk (attack), read his line, and press "Start Mission", selected when the panel opens.
std::string HubToMission() {
  std::string in = AxisLine(5, "MoveX", 0.83) + "\n" + AxisLine(5, "MoveY", -0.56) + "\n" + AxisLine(14, "MoveX", 0) +
                   "\n" + AxisLine(14, "MoveY", 0) + "\n";
  in += Press(30, "R") + KeyLine(40, "W", true) + "\n" + KeyLine(155, "W", false) + "\n";
  in += Press(200, "F", 3) + Press(240, "Space") + Press(280, "Space") + Press(330, "Enter");
  return in;
}

// "level_1" is loaded by frame 420; the introduction's two shots are read, the camera set behind
// the bear, and the bear runs west along the stones, jumping at each stone's far edge.
std::string LavaRun() {
  std::string in;
  for (int f : {540, 580, 620, 660}) in += Press(f, "Enter");
  in += Press(690, "R") + KeyLine(700, "W", true) + "\n";
  for (int f : {716, 740, 771, 802, 836, 867, 898, 927}) in += Press(f, "Space", 8);
  return in;
}

nlohmann::json RunGame(const TempDir& dir, int frames, const std::string& input) {
  dir.Write("input.jsonl", input);
  const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene hub --frames " + std::to_string(frames) +
                          " --clock " + std::to_string(kLavaDay) + " --data-dir " + dir.str() + "/data --dump " + dir.str() +
                          "/dump.json --input " + dir.str() + "/input.jsonl 2>&1";
  const auto res = RunCommand(cmd);
  EXPECT_EQ(res.code, 0) << res.out;
  return nlohmann::json::parse(dir.Read("dump.json"));
}

bool Active(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json* o = DumpObject(dump, path);
  return o && (*o)["active"].get<bool>();
}

nlohmann::json SlotA(const TempDir& dir) {
  const auto plain = SaveManager::Unscramble(dir.Read("data/data.json"));
  EXPECT_TRUE(plain.has_value());
  return plain ? nlohmann::json::parse(*plain)["saveA"] : nlohmann::json::object();
}

}  // namespace

TEST(MissionRunnerTest, TalkingToTheGiverStartsTheDaysMissionInLevel1WithOnlyItsContentShown) {
  TempDir dir;
  WriteSlot(dir);
  const auto dump = RunGame(dir, 700, HubToMission() + LavaRun());
  ASSERT_EQ(dump["scene"], "level_1");
  EXPECT_EQ(dump["statics"]["MissionManager"]["currentMission"], 0);
  EXPECT_TRUE(Active(dump, "Missions/Mission_0"));
  EXPECT_FALSE(Active(dump, "Missions/Mission_6")) << "only the running mission's content shows";
  for (const char* normal : {"Cages", "Coins", "Enemies", "Hearts", "Stickers"})
    EXPECT_FALSE(Active(dump, normal)) << normal << " is hidden during a mission";
  const auto* looks = DumpComponent(DumpObject(dump, "Player/Model"), "BearCosmetics");
  ASSERT_NE(looks, nullptr);
  EXPECT_EQ((*looks)["state"]["worn"][0], 81) << "the bear wears the headset";
  const auto slot = SlotA(dir);
  EXPECT_EQ(slot["missionLife"], 2) << "the attempt paid one life, written at once";
  EXPECT_EQ(slot["equipedCosmetics"][0], 0) << "the saved hat is unchanged";
}

TEST(MissionRunnerTest, CompletingTheLavaRunAndGoingBackToTheHubSavesTheTokenAndTheFinishedFlag) {
  TempDir dir;
  WriteSlot(dir);
  // Won on reaching Verereziz about frame 960; "Buttons/Hub" is selected a quarter second later.
  const std::string input = HubToMission() + LavaRun() + KeyLine(1000, "W", false) + "\n" + Press(1040, "Enter");
  const auto dump = RunGame(dir, 1300, input);
  ASSERT_EQ(dump["scene"], "hub") << "the end panel's hub button leads back";
  EXPECT_EQ(dump["statics"]["MissionManager"]["currentMission"], -1) << "the hub ends the mission";
  const auto slot = SlotA(dir);
  EXPECT_EQ(slot["missionTokens"], 1);
  EXPECT_TRUE(slot["hasFinishedMission"].get<bool>());
  EXPECT_EQ(slot["missionLife"], 3) << "the first win gives back the life it cost";
}
