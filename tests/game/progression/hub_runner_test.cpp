// The hub played through the executable as a black box, from prepared data folders: the bears a
// slot has freed, the walk from the arrival point onto the level 1 door and its GO into "level_1",
// and the way back from a freed bear in "level_1" to the hub's level 1 exit.
#include "support/dump.h"
#include "support/fixture.h"
#include "support/level1_route.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using twk::test::DumpComponent;
using twk::test::DumpObject;
using twk::test::KeyLine;
using twk::test::RunCommand;
using twk::test::TempDir;

namespace {

// A used slot A with these bears freed, written as the game writes a plain record.
void WriteSlot(const TempDir& dir, const std::vector<int>& bears) {
  nlohmann::json saved = nlohmann::json::array();
  for (int i = 0; i < 32; ++i) saved.push_back(std::find(bears.begin(), bears.end(), i) != bears.end());
  nlohmann::ordered_json record;
  record["gameVersion"] = "0";
  record["playTime"] = 0;
  record["saveA"] = {{"emptySave", false}, {"savedBears", saved}, {"tutorial", false}};
  dir.Write("data/data.json", record.dump());
}

nlohmann::json RunGame(const TempDir& dir, const std::string& scene, int frames, const std::string& input = "") {
  std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene " + scene + " --frames " +
                    std::to_string(frames) + " --data-dir " + dir.str() + "/data --dump " + dir.str() + "/dump.json";
  if (!input.empty()) {
    dir.Write("input.jsonl", input);
    cmd += " --input " + dir.str() + "/input.jsonl";
  }
  const auto res = RunCommand(cmd + " 2>&1");
  EXPECT_EQ(res.code, 0) << res.out;
  return nlohmann::json::parse(dir.Read("dump.json"));
}

std::vector<float> Position(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json* o = DumpObject(dump, path);
  return o ? (*o)["position"].get<std::vector<float>>() : std::vector<float>{};
}

}  // namespace

TEST(HubRunnerTest, ASlotWithThreeFreedBearsShowsThoseThreeAndKeepsLevel2Shut) {
  TempDir dir;
  WriteSlot(dir, {0, 1, 2});
  const auto dump = RunGame(dir, "hub", 30);
  for (int i = 1; i <= 32; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Bears/Bear %02d", i);
    const nlohmann::json* bear = DumpObject(dump, name);
    ASSERT_NE(bear, nullptr) << name;
    EXPECT_EQ((*bear)["active"].get<bool>(), i <= 3) << name;
  }
  EXPECT_EQ(DumpComponent(DumpObject(dump, "Entrances/Level 2 Entrance"), "LaunchPlateform"), nullptr)
      << "level 2 needs four bears";
  EXPECT_NE(DumpComponent(DumpObject(dump, "Entrances/Level 1 Entrance"), "LaunchPlateform"), nullptr);
}

TEST(HubRunnerTest, WalkingOntoTheLevel1DoorAndPressingGoArrivesInLevel1) {
  TempDir dir;
  WriteSlot(dir, {});
  // North from the arrival point onto the pad at (0, 18); the panel opens with GO selected.
  const std::string walk = KeyLine(5, "W", true) + "\n" + KeyLine(165, "W", false) + "\n" +
                           KeyLine(230, "Enter", true) + "\n" + KeyLine(232, "Enter", false) + "\n";
  const auto before = RunGame(dir, "hub", 220, walk);
  EXPECT_TRUE((*DumpObject(before, "Hub UI/Start Level"))["active"].get<bool>()) << "the panel is open";
  const auto pad = Position(before, "Player");
  ASSERT_EQ(pad.size(), 3u);
  EXPECT_NEAR(pad[2], 18, 0.1f) << "the bear stands on the door";
  const auto after = RunGame(dir, "hub", 620, walk);
  EXPECT_EQ(after["scene"], "level_1");
}

TEST(HubRunnerTest, FreeingABearInLevel1AndPressingHubArrivesAtTheLevel1Exit) {
  TempDir dir;
  WriteSlot(dir, {});
  std::string input;
  for (const auto& p : twk::test::kLevel1Route) input += KeyLine(p.frame, p.key, p.down) + "\n";
  // The result panel selects its first button: three steps right to "Hub", then confirm.
  int frame = twk::test::kLevel1RouteFrames + 30;
  for (int i = 0; i < 3; ++i, frame += 12)
    input += KeyLine(frame, "Right", true) + "\n" + KeyLine(frame + 2, "Right", false) + "\n";
  input += KeyLine(frame + 10, "Enter", true) + "\n" + KeyLine(frame + 12, "Enter", false) + "\n";
  const auto dump = RunGame(dir, "level_1", frame + 260, input);
  ASSERT_EQ(dump["scene"], "hub");
  const auto bear = Position(dump, "Player");
  const auto exit = Position(dump, "Respawn Points/1");
  ASSERT_EQ(bear.size(), 3u);
  EXPECT_NEAR(bear[0], exit[0], 0.1f);
  EXPECT_NEAR(bear[2], exit[2], 0.1f);
  EXPECT_EQ(dump["statics"]["HubManager"]["respawnPoint"], "") << "the point is used once";
  EXPECT_TRUE((*DumpObject(dump, "Bears/Bear 01"))["active"].get<bool>()) << "the freed bear waits in the hub";
}
