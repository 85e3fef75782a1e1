// The daily mission's rules: the mission of the day, where it is valid, the hub's start, the
// life an attempt pays, the headset, and the win and fail panels.
#include "engine/render/components.h"
#include "game/cosmetics/bear_cosmetics.h"
#include "tests/game/missions/mission_scene.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace twk::test {
namespace {

// Checks the daily mission from the choice of the day's row to the end of an attempt. The plain
// tests call MissionManager's static functions with hand-made dates, levels and ids; the date, the
// clock and the level name are process-wide, so they are reset at the end. The level tests load a
// level with mission content, start a mission and read the save slot and the interface: the start
// pays a life, then one outcome, win or fail, settles the attempt. Reload plays the level again
// with the same slot, which is how a second attempt on one day is made.
constexpr std::int64_t kDay20454 = 20454LL * 86400;  // 2026-01-01 00:00:00 local

// The expected rows match the mission day's remainder by 11, kept from going negative. Day 20454
// leaves 5; a second before 10:00 it is still day 20453, which leaves 4. Day -13 leaves -2 in C++
// and has to become 9, hence the range checks on the result.
TEST(DailyMissionTest, TheMissionDayTurnsAtTenAndEveryDayNamesARowOfTheTable) {
  struct Case {
    std::int64_t day;
    int seconds;
    int mission;
  } cases[] = {
      {20454, 35999, 4},  // 09:59:59: still the day before's mission (electricity, level 4)
      {20454, 36000, 5},  // 10:00:00: the new day (lava, level 2)
      {20455, 86399, 6},
      {0, 0, 10},         // 1970-01-01 00:00, before 10:00: day -1
      {-1, 50000, 10},    // a clock before 1970
      {-12, 0, 9},        // day -13
  };
  for (const auto& c : cases) {
    const int m = MissionManager::MissionOfDay(c.day, c.seconds);
    EXPECT_EQ(m, c.mission) << "day " << c.day << " at " << c.seconds;
    EXPECT_GE(m, 0);
    EXPECT_LT(m, MissionManager::MissionCount);
  }
}

TEST(DailyMissionTest, TodaysMissionReadsTheCachedDateOrTheClockWhenNoHubSetIt) {
  DateTimeManager::date = kDay20454 + 35999;
  EXPECT_EQ(MissionManager::GetTodayMission(), 4);
  DateTimeManager::date = kDay20454 + 36000;
  EXPECT_EQ(MissionManager::GetTodayMission(), 5);
  EXPECT_EQ(MissionManager::missions[5].targetLevel, 2);

  // Never set (the value at process start): the device clock is read, not 1970's day -1.
  eng::Clock::SetFake(kDay20454 + 86400 + 43200);
  DateTimeManager::date = 0;
  EXPECT_EQ(MissionManager::GetTodayMission(), 6);
  EXPECT_EQ(DateTimeManager::date, kDay20454 + 86400 + 43200);
  eng::Clock::ClearFake();
  DateTimeManager::date = 0;
}

TEST(DailyMissionTest, AMissionIsValidOnlyInItsOwnLevel) {
  struct Case {
    int mission;
    const char* scene;
    bool valid;
  } cases[] = {{1, "level_2", false}, {1, "level_3", true}, {1, "hub", false}, {0, "level_1", true},
               {-1, "level_1", false}, {11, "level_1", false}, {4, "arcade", false}};
  for (const auto& c : cases) {
    MissionManager::currentMission = c.mission;
    GameManager::currentLevel = c.scene;
    EXPECT_EQ(MissionManager::IsMissionValid(), c.valid) << c.mission << " in " << c.scene;
  }
  MissionManager::currentMission = 2;
  EXPECT_TRUE(MissionManager::MissionRequiresTimer());
  EXPECT_EQ(MissionManager::GetMissionType(), "mission_egg");
  // An id outside the table has to give false and an empty type instead of being used as an index.
  MissionManager::currentMission = -1;
  EXPECT_FALSE(MissionManager::MissionRequiresTimer());
  EXPECT_EQ(MissionManager::GetMissionType(), "");
  GameManager::currentLevel = "hub";
}

class MissionLevelTest : public MissionSceneTest {};

TEST_F(MissionLevelTest, AnIdOutsideTheTableStartsNothing) {
  Level("hub", R"({"name": "Service", "components": [{"type": "MissionManager"}]})");
  Play("hub");
  MissionManager& service = *MissionManager::instance;
  // 11 is the first id past the table's end and -1 is the value that means no mission.
  for (int id : {11, -1, 100}) {
    service.StartMission(id);
    EXPECT_EQ(MissionManager::currentMission, -1) << id;
    EXPECT_FALSE(LevelLoader::isLoading) << id;
  }
  service.StartMission(3);
  EXPECT_EQ(MissionManager::currentMission, 3);
  EXPECT_TRUE(LevelLoader::isLoading);
}

TEST_F(MissionLevelTest, TheStartPaysOneLifeAfterTheFirstFrameAndWritesTheSave) {
  Level("level_1", Missions(0), NormalContent());
  PlayMission("level_1", 0);
  EXPECT_EQ(Slot().missionLife, 2);
  EXPECT_TRUE(SaveWritten());
  EXPECT_TRUE(Active("Missions/Mission_0"));
  for (const char* normal : {"Cages", "Coins", "Enemies", "Hearts", "Stickers"}) EXPECT_FALSE(Active(normal)) << normal;
  const eng::Vec3 p = Bear().transform().position();
  EXPECT_NEAR(p.x, 10, 0.05f);
  EXPECT_NEAR(p.z, 5, 0.05f);
  // The coin counter shows the lives as they were before paying.
  EXPECT_EQ(TextAt("GameManager/Canvas/Player UI/Coins"), "x3");
  EXPECT_TRUE(Path("GameManager/Canvas/Player UI/Coins/Headset")->activeSelf());
}

TEST_F(MissionLevelTest, APracticeRunAfterTheDaysWinCostsNothingAndWritesNothing) {
  Slot().hasFinishedMission = true;
  Level("level_1", Missions(0));
  PlayMission("level_1", 0);
  EXPECT_EQ(Slot().missionLife, 3);
  EXPECT_FALSE(SaveWritten());
}

TEST_F(MissionLevelTest, TheBearWearsTheHeadsetWhileTheSavedHatStaysAsItIs) {
  // The first cosmetics slot is the hat. The headset goes into the worn look, not into the saved
  // choice, so a save made during the mission keeps the player's hat.
  Slot().equipedCosmetics[0] = 12;
  Level("level_1", Missions(0));
  PlayMission("level_1", 0);
  const BearCosmetics* looks = Bear().GetCosmeticsScript();
  ASSERT_NE(looks, nullptr);
  EXPECT_EQ(looks->worn[0], MissionController::kHeadsetHat);
  EXPECT_EQ(Slot().equipedCosmetics[0], 12);
}

TEST_F(MissionLevelTest, OutsideItsLevelTheMissionContentIsRemovedAndNothingIsPaid) {
  // Mission 0 belongs to level 1. The null lookups mean that the content and the controller are
  // gone here, not just switched off.
  Level("level_2", Missions(0), NormalContent());
  PlayMission("level_2", 0);
  EXPECT_EQ(Path("Missions"), nullptr);
  EXPECT_TRUE(Active("Cages"));
  EXPECT_EQ(Slot().missionLife, 3);
  EXPECT_EQ(Controller(), nullptr);
}

TEST_F(MissionLevelTest, ALevelWithoutTheMissionsChildKeepsItsContentAndTheControllerStays) {
  // The level holds a child for mission 6 while mission 0 is played. Unlike the wrong level, this
  // leaves the controller alive, yet the normal content stays and no life is taken.
  Level("level_1", Missions(6), NormalContent());
  PlayMission("level_1", 0);
  EXPECT_TRUE(Active("Cages"));
  EXPECT_NE(Controller(), nullptr);
  EXPECT_EQ(Slot().missionLife, 3);
}

TEST_F(MissionLevelTest, TheFirstWinGivesATokenAndTheLifeBackAndASecondWinTheSameDayChangesNothing) {
  Level("level_1", Missions(0));
  PlayMission("level_1", 0);
  ASSERT_EQ(Slot().missionLife, 2);
  Controller()->WinMission();
  EXPECT_EQ(Slot().missionLife, 3);
  EXPECT_EQ(Slot().missionTokens, 1);
  EXPECT_TRUE(Slot().hasFinishedMission);
  EXPECT_TRUE(Active("GameManager/Canvas/End Mission"));
  EXPECT_TRUE(Bear().isInvulnerable);
  Seconds(0.5f);
  eng::Object* coin = rt->Find("Win Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_TRUE(coin->activeInHierarchy()) << "the token spins in front of the view";
  ASSERT_NE(coin->parent(), nullptr);
  EXPECT_NE(coin->parent()->GetComponent<eng::Camera>(), nullptr);
  Controller()->FailMission();
  EXPECT_FALSE(Active("GameManager/Canvas/Mission Failed")) << "the outcome is final";

  // The same day again: practice, nothing paid and nothing won.
  Reload("level_1");
  // Still 3: the win set hasFinishedMission in the slot, so this start takes no life.
  EXPECT_EQ(Slot().missionLife, 3);
  Controller()->WinMission();
  EXPECT_EQ(Slot().missionLife, 3);
  EXPECT_EQ(Slot().missionTokens, 1);
}

TEST_F(MissionLevelTest, AFailShowsTheLivesLeftAndRetryOnlyWhileAnyRemain) {
  Level("level_1", Missions(0));
  for (int lives : {2, 1}) {
    // Set before the load, because the start takes one: 2 lives show x1 with Retry, 1 life shows
    // x0 without it.
    Slot().missionLife = lives;
    if (lives == 2) PlayMission("level_1", 0);
    else Reload("level_1");
    Controller()->FailMission();
    EXPECT_TRUE(Active("GameManager/Canvas/Mission Failed"));
    EXPECT_EQ(TextAt("GameManager/Canvas/Mission Failed/Life"), "x" + std::to_string(lives - 1));
    EXPECT_EQ(Active("GameManager/Canvas/Mission Failed/Retry"), lives - 1 > 0) << lives;
    Controller()->WinMission();
    EXPECT_EQ(Slot().missionTokens, 0) << "a failed attempt cannot be won";
  }
}

TEST_F(MissionLevelTest, ADeathDuringTheMissionFailsItInsteadOfTheGameOverScreen) {
  Level("level_1", Missions(0));
  PlayMission("level_1", 0);
  HealthManager::instance->Death();
  Seconds(0.2f);
  EXPECT_TRUE(Controller()->failed);
  EXPECT_TRUE(Active("GameManager/Canvas/Mission Failed"));
  EXPECT_FALSE(Active("GameManager/Canvas/Game Over"));
}

TEST_F(MissionLevelTest, TheEggHuntsEndPanelShowsTheTimeTakenFromItsCountdown) {
  Level("level_1", Missions(6));
  PlayMission("level_1", 6);
  // The clock counts down from 300 s, so 42.5 s left means 257.5 s used, or 4 minutes 17.50.
  TimerManager::instance->SetTimer(42.5f);
  Controller()->WinMission();
  EXPECT_EQ(TextAt("GameManager/Canvas/End Mission/Buttons/Time"), "Time : 04:17.50");
}

TEST_F(MissionLevelTest, TheIntroductionPlaysOncePerProcessUntilAskedAgain) {
  Level("level_1", Missions(0));
  PlayMission("level_1", 0);
  EXPECT_FALSE(MissionCinematic::playCinematic);
  EXPECT_TRUE(CinematicManager::instance->isRunning);
  Seconds(1.5f);
  // The flag is static, so it outlives the reloaded level and still says that the introduction has
  // been shown.
  Reload("level_1");
  EXPECT_FALSE(CinematicManager::instance->isRunning) << "no second introduction";
}

}  // namespace
}  // namespace twk::test
