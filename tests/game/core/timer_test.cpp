// The level and whole-run timers: the run-time format, the start on the first move, what holds
// the clock, the checkpoint carry-over and the speedrun clock across scenes.
#include "engine/ui/text.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/timer_manager.h"
#include "game/player/player_controller.h"
#include "game/progression/credits_manager.h"
#include "tests/game/core/game_scene.h"

#include <cmath>
#include <limits>

using twk::test::GameSceneTest;

class TimerTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    ResetTimers();
  }
  void TearDown() override {
    GameSceneTest::TearDown();
    ResetTimers();
  }
  static void ResetTimers() {
    PlayerController::isMoving = false;
    TimerManager::speedrunTimer = 0;
    TimerManager::speedrunFinished = false;
    TimerManager::respawnCheckpointTime = 0;
    CreditsManager::displaySpeedrunTime = false;
  }
  // The scene loaded directly, without the loader's fade: its clock starts at 0. The player's
  // own step is off, so the test says when it moves.
  TimerManager& Load(const std::string& name) {
    Scene(name);
    Start(true);
    LoadAndHoldThePlayer(name);
    return *TimerManager::instance;
  }
  void LoadAndHoldThePlayer(const std::string& name) {
    rt->LoadSceneNow(name);
    if (PlayerController* p = PlayerController::instance.get()) p->setEnabled(false);
    Frames(1, kDt);
  }
};

TEST(SecondToTime, FormatsEveryRunTime) {
  struct Case {
    float t;
    bool ms;
    const char* text;
  };
  const Case cases[] = {
      {0, true, "00:00.00"},       {-5, false, "00:00"},      {65.5f, true, "01:05.50"},
      {3725, false, "62:05"},      {59.999f, true, "00:59.99"}, {83.125f, true, "01:23.12"},
      {6000, true, "100:00.00"},   {9.5f, false, "00:09"},    {-0.01f, true, "00:00.00"},
      {std::numeric_limits<float>::quiet_NaN(), true, "00:00.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimerManager::SecondToTime(c.t, c.ms), c.text) << c.t;
}

TEST_F(TimerTest, StartsOnTheFirstMoveAfterHalfASecond) {
  GameManager::levelRestarted = true;
  TimerManager& tm = Load("level_1");
  PlayerController::isMoving = true;
  Frames(20, kDt);  // 0.35 s into the scene
  EXPECT_FALSE(tm.IsTimerStarted());
  PlayerController::isMoving = false;
  Frames(30, kDt);  // past 0.5 s, standing still
  EXPECT_FALSE(tm.IsTimerStarted());
  EXPECT_TRUE(GameManager::levelRestarted);

  PlayerController::isMoving = true;
  Frames(1, kDt);
  ASSERT_TRUE(tm.IsTimerStarted());
  EXPECT_FALSE(GameManager::levelRestarted);
  Frames(59, kDt);
  // Every frame from the one of the start is counted once.
  EXPECT_NEAR(tm.GetTimer(), 60 * kDt, 1e-4);
}

TEST_F(TimerTest, HeldByPausesAndCinematicsAndResumedFromItsValue) {
  TimerManager& tm = Load("level_1");
  Frames(40, kDt);
  PlayerController::isMoving = true;
  Frames(60, kDt);
  const float oneSecond = tm.GetTimer();
  EXPECT_NEAR(oneSecond, 1.0f, 1e-4);

  // Paused: game time stands still.
  eng::Time::setTimeScale(0);
  Frames(30, kDt);
  EXPECT_FLOAT_EQ(tm.GetTimer(), oneSecond);
  eng::Time::setTimeScale(1);

  // Stopped by a death, held while its wait shot runs although the player keeps "moving".
  GameManager::instance->OnPlayerDeath();
  Frames(30, kDt);
  EXPECT_FALSE(tm.IsTimerStarted());
  const float atDeath = tm.GetTimer();
  CinematicManager::instance->EndCinematic();
  Frames(1, kDt);
  EXPECT_TRUE(tm.IsTimerStarted());
  Frames(59, kDt);
  EXPECT_NEAR(tm.GetTimer(), atDeath + 1.0f, 1e-4);

  // A stop and a start in one frame keep one clock.
  tm.StopTimer();
  tm.StartTimer();
  const float before = tm.GetTimer();
  Frames(60, kDt);
  EXPECT_NEAR(tm.GetTimer(), before + 1.0f, 1e-4);

  tm.SetAutoStart(false);
  tm.StopTimer();
  Frames(10, kDt);
  EXPECT_FALSE(tm.IsTimerStarted());
}

TEST_F(TimerTest, SurvivesItsObjectSwitchedOffAndOn) {
  TimerManager& tm = Load("level_1");
  Frames(40, kDt);
  PlayerController::isMoving = true;
  TimerManager::speedrunTimer = 0;
  Frames(60, kDt);
  tm.object().SetActive(false);
  Frames(30, kDt);
  tm.object().SetActive(true);
  const float level = tm.GetTimer(), run = TimerManager::speedrunTimer;
  Frames(60, kDt);
  EXPECT_NEAR(tm.GetTimer(), level + 1.0f, 1e-4);
  EXPECT_NEAR(TimerManager::speedrunTimer, run + 1.0f, 1e-4);
}

TEST_F(TimerTest, CountsDownAndShowsTheTime) {
  TimerManager& tm = Load("level_1");
  eng::Object* label = rt->CreateObject("Label");
  tm.timerDisplay = label->AddComponent<eng::Text>();
  tm.SetTimer(83.125f);
  EXPECT_EQ(tm.timerDisplay->text, "01:23.12");
  tm.SetCountDown(true);
  Frames(40, kDt);
  PlayerController::isMoving = true;
  Frames(60, kDt);
  EXPECT_NEAR(tm.GetTimer(), 82.125f, 1e-3);
  EXPECT_EQ(tm.timerDisplay->text, TimerManager::SecondToTime(tm.GetTimer(), true));
}

TEST_F(TimerTest, CheckpointReloadResumesTheStoredTimeOnce) {
  TimerManager::respawnCheckpointTime = 42.5f;
  TimerManager& tm = Load("hive");
  EXPECT_FLOAT_EQ(tm.GetTimer(), 42.5f);
  EXPECT_EQ(TimerManager::respawnCheckpointTime, 0);
}

TEST_F(TimerTest, WholeRunClockCarriesAcrossScenesAndEndsOnlyInAHiveSpeedrun) {
  SaveManager::speedrunSave = true;
  Scene("level_2");
  TimerManager& tm = Load("level_1");
  Frames(40, kDt);
  PlayerController::isMoving = true;
  Frames(60, kDt);
  EXPECT_NEAR(TimerManager::speedrunTimer, 1.0f, 1e-4);

  // The next scene's timer keeps the run going before any move.
  PlayerController::isMoving = false;
  LoadAndHoldThePlayer("level_2");
  Frames(60, kDt);
  ASSERT_TRUE(TimerManager::instance);
  EXPECT_FALSE(TimerManager::instance->IsTimerStarted());
  EXPECT_NEAR(TimerManager::speedrunTimer, 2.0f, 0.05f);

  // Loads do not count.
  LevelLoader::isLoading = true;
  const float held = TimerManager::speedrunTimer;
  Frames(30, kDt);
  EXPECT_FLOAT_EQ(TimerManager::speedrunTimer, held);
  LevelLoader::isLoading = false;

  TimerManager::instance->EndSpeedrunTimer();  // not the hive
  EXPECT_FALSE(TimerManager::speedrunFinished);
  (void)tm;

  Scene("hive");
  LoadAndHoldThePlayer("hive");
  Frames(1, kDt);
  SaveManager::speedrunSave = false;
  TimerManager::instance->EndSpeedrunTimer();  // not a speedrun
  EXPECT_FALSE(TimerManager::speedrunFinished);
  SaveManager::speedrunSave = true;
  TimerManager::instance->EndSpeedrunTimer();
  EXPECT_TRUE(TimerManager::speedrunFinished);
  EXPECT_TRUE(CreditsManager::displaySpeedrunTime);
  const float final = TimerManager::speedrunTimer;
  Frames(30, kDt);
  EXPECT_FLOAT_EQ(TimerManager::speedrunTimer, final);
}
