// The arcade played through the executable as a black box: from the hub through the arcade door
// into the hall, a while in the circle game taking its coins, out through the pause menu's hub
// button, the exit and its confirm panel, and back in the hub with the coins banked in data.json.
#include "game/core/save_manager.h"
#include "support/dump.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using twk::test::DumpObject;
using twk::test::KeyLine;
using twk::test::RunCommand;
using twk::test::TempDir;

namespace {

struct Press {
  int frame;
  const char* key;
  bool down;
};

// The bear starts at (0, 0.9, -6) facing north with the camera behind it; R puts the camera behind
// it again after a turn, so that W then runs straight on.
const std::vector<Press> kRoute = {
    // North to the west path, left (west) through the hedge's gap, left again (south) onto the
    // arcade door at (-30, -24), whose panel opens with Go selected.
    {5, "W", true}, {50, "W", false}, {50, "A", true}, {72, "A", false}, {72, "R", true}, {74, "R", false},
    {74, "W", true}, {272, "W", false}, {272, "A", true}, {298, "A", false}, {298, "R", true}, {300, "R", false},
    {300, "W", true}, {550, "W", false}, {600, "Enter", true}, {602, "Enter", false},
    // In the hall (ready by frame 1000): north-west into the ring, which starts the circle game, then
    // round and round (under the focus camera A circles the centre; short steps of W keep the bear
    // among the coins, 4-8 units out) until the arms throw the bear out.
    {1010, "A", true}, {1015, "A", false}, {1015, "R", true}, {1017, "R", false}, {1017, "W", true},
    {1198, "W", false}, {1198, "A", true}, {1260, "W", true}, {1270, "W", false}, {1330, "W", true},
    {1340, "W", false}, {1400, "W", true}, {1410, "W", false}, {1498, "A", false},
    // Pause, down twice to Hub: the bear stands at the exit point; back (south) onto the exit, whose
    // Hub panel's Go opens the confirm panel, whose Go leaves.
    {1528, "Escape", true}, {1530, "Escape", false}, {1548, "Down", true}, {1550, "Down", false},
    {1563, "Down", true}, {1565, "Down", false}, {1578, "Enter", true}, {1580, "Enter", false},
    {1608, "S", true}, {1648, "S", false}, {1688, "Enter", true}, {1690, "Enter", false},
    {1718, "Enter", true}, {1720, "Enter", false},
};
constexpr int kBackInHub = 2050;

void WriteSlot(const TempDir& dir, int coins) {
  nlohmann::json saved = nlohmann::json::array();
  for (int i = 0; i < 32; ++i) saved.push_back(i < 5);  // five bears open the hedge's gap
  nlohmann::ordered_json record;
  record["gameVersion"] = "0";
  record["playTime"] = 0;
  record["saveA"] = {{"emptySave", false}, {"savedBears", saved}, {"tutorial", false}, {"coins", coins},
                     {"unlockCinematic", {true, true, true, true, true}}};
  dir.Write("data/data.json", record.dump());
}

nlohmann::json RunGame(const TempDir& dir, int frames) {
  std::string input;
  for (const Press& p : kRoute) input += KeyLine(p.frame, p.key, p.down) + "\n";
  dir.Write("input.jsonl", input);
  const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene hub --seed 1 --frames " +
                          std::to_string(frames) + " --data-dir " + dir.str() + "/data --dump " + dir.str() +
                          "/dump.json --input " + dir.str() + "/input.jsonl 2>&1";
  const auto res = RunCommand(cmd);
  EXPECT_EQ(res.code, 0) << res.out;
  return nlohmann::json::parse(dir.Read("dump.json"));
}

}  // namespace

TEST(ArcadeRunnerTest, FromTheHubDoorThroughTheCircleAndBackTheHallsCoinsAreBanked) {
  TempDir dir;
  WriteSlot(dir, 40);
  const auto back = RunGame(dir, kBackInHub);
  ASSERT_EQ(back["scene"], "hub");
  const auto bear = (*DumpObject(back, "Player"))["position"].get<std::vector<float>>();
  const auto point = (*DumpObject(back, "Respawn Points/Arcade"))["position"].get<std::vector<float>>();
  EXPECT_NEAR(bear[0], point[0], 0.1f) << "the bear comes back at the arcade's point";
  EXPECT_NEAR(bear[2], point[2], 0.1f);
  // The hall's coins (two with this seed and route) went into the slot on the way out.
  const auto plain = SaveManager::Unscramble(dir.Read("data/data.json"));
  ASSERT_TRUE(plain.has_value()) << "no readable save";
  EXPECT_EQ(nlohmann::json::parse(*plain).at("saveA").at("coins").get<int>(), 42);
}
