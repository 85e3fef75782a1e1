// The fixed tables: hub bears and the gold test, missions, unlock prices.
#include "game/cinematics/hub_unlock_cinematic.h"
#include "game/core/game_manager.h"
#include "game/progression/hub_manager.h"
#include "game/progression/mission_manager.h"

#include <gtest/gtest.h>

// IDs count from 1 while the table counts from 0, so row i must hold i + 1; a row out of place
// would give a bear another one's name and looks.
TEST(BearsData, RowsCarryIdsInOrderWithTheirKeysAndLooks) {
  const auto& b = HubManager::bearsData;
  for (int i = 0; i < 32; ++i) EXPECT_EQ(b[static_cast<std::size_t>(i)].bearId, i + 1);
  EXPECT_EQ(b[0].GetNameKey(), "char_bear_01");
  EXPECT_EQ(b[31].GetNameKey(), "char_bear_32");
  EXPECT_EQ(b[3].goldTime, 360);
  EXPECT_EQ(b[3].headItem, 7);
  EXPECT_EQ(b[3].bodyItem, 88);
  EXPECT_EQ(b[19].goldTime, 570);
  EXPECT_EQ(b[31].skin, 35);
}

// Gold times are whole seconds and best times hundredths: bear 9 with 30 s needs less than 3000,
// and 3000 itself fails. Zero means no time, and a bear outside 0 to 31 gets false without a table
// read.
TEST(BearsData, GoldNeedsATimeStrictlyBelowTheGoldTime) {
  struct Case { int bear; int best; bool gold; };
  const Case cases[] = {
      {0, 7499, true}, {0, 7500, false}, {0, 0, false},
      {9, 2999, true}, {9, 3000, false},  // gold time 30 s
      {1, 1999, true}, {1, 2000, false},
      {-1, 100, false}, {32, 100, false},  // outside the table
  };
  for (const auto& c : cases) EXPECT_EQ(HubManager::IsGoldBear(c.bear, c.best), c.gold) << c.bear << " " << c.best;
  // This is a copy, so changing its gold time leaves the shared table as it was.
  NPCBearData sixty = HubManager::bearsData[0];
  sixty.goldTime = 60;
  EXPECT_TRUE(sixty.IsGold(5999));
  EXPECT_FALSE(sixty.IsGold(6000));
  EXPECT_FALSE(sixty.IsGold(0));
}

class MissionsTest : public ::testing::Test {
 protected:
  // Both values are statics shared by the tests of this program, so they go back to no mission and
  // the hub.
  void TearDown() override {
    MissionManager::currentMission = -1;
    GameManager::currentLevel = "hub";
  }
};

TEST_F(MissionsTest, ValidOnlyInTheMissionsLevel) {
  ASSERT_EQ(MissionManager::missions.size(), 11u);
  EXPECT_FALSE(MissionManager::IsMissionValid());  // none runs
  // IDs index the table from 0, so 1 is its second entry.
  MissionManager::currentMission = 1;  // level 3
  for (const char* scene : {"level_2", "hub", "hive", "arcade", "credits"}) {
    GameManager::currentLevel = scene;
    EXPECT_FALSE(MissionManager::IsMissionValid()) << scene;
  }
  GameManager::currentLevel = "level_3";
  EXPECT_TRUE(MissionManager::IsMissionValid());
  EXPECT_FALSE(MissionManager::MissionRequiresTimer());
  EXPECT_EQ(MissionManager::GetMissionType(), "mission_airplane");
  // Index 10 is the last of the eleven entries.
  MissionManager::currentMission = 10;
  EXPECT_TRUE(MissionManager::MissionRequiresTimer());
  EXPECT_EQ(MissionManager::GetMissionType(), "mission_race");
}

TEST_F(MissionsTest, IdsOutsideTheTableReadAsNoMission) {
  // 11 is the first ID past the end; the negative ones include the -1 that stands for no mission.
  for (int id : {-1, -5, 11, 1000}) {
    MissionManager::currentMission = id;
    GameManager::currentLevel = "level_1";
    EXPECT_FALSE(MissionManager::IsMissionValid()) << id;
    EXPECT_FALSE(MissionManager::MissionRequiresTimer()) << id;
    EXPECT_EQ(MissionManager::GetMissionType(), "") << id;
  }
}

// Scenes that end in a letter give 0, and so does an empty name, which has no last character to
// read.
TEST(LevelSuffix, LastCharacterAsADigitElseZero) {
  const std::pair<const char*, int> cases[] = {
      {"level_3", 3}, {"level_1", 1}, {"hub", 0}, {"hive", 0}, {"arcade", 0}, {"credits", 0}, {"", 0}};
  for (auto [scene, n] : cases) {
    GameManager::currentLevel = scene;
    EXPECT_EQ(GameManager::GetLevelSuffix(), n) << scene;
  }
  GameManager::currentLevel = "hub";
}

TEST(HubUnlockCinematic, FivePricesInUnlockOrder) {
  EXPECT_EQ(HubUnlockCinematic::GetUnlockCount(), 5);
  // The index order is arcade, hive, level 2, level 3, level 4, the same order as the slot's shown
  // flags; prices do not rise along it.
  EXPECT_EQ(HubUnlockCinematic::prices, (std::array<int, 5>{6, 22, 4, 8, 12}));
}
