// The loading screen: the timings of a change, coin banking, the title scene, tips, a change
// asked for while the screen fades in, and a scene that cannot be loaded.
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/ui/layout.h"
#include "game/core/coins_manager.h"
#include "game/core/health_manager.h"
#include "game/core/save_manager.h"
#include "game/core/timer_manager.h"
#include "game/ui/main_menu_controller.h"
#include "engine/platform/files.h"
#include "tests/game/core/game_scene.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

using twk::test::GameSceneTest;
using twk::test::LogCapture;

// Tests sample the loading screen frame by frame and compare moments within the change: cover
// until 0.5 s, sound down until 1.5 s, scene load, input back a second later, pausing back half a
// second after that. The whole change thus takes about 3 s, which is why the runs below last
// longer.
class LevelLoaderTest : public GameSceneTest {
 protected:
  struct Sample {
    double t;
    float volume;
    bool loading, canPause;
    std::string scene;
  };
  // Runs `seconds` of frames after the call, sampling after each frame.
  std::vector<Sample> Run(float seconds) {
    std::vector<Sample> out;
    // Adding 0.5 rounds to the nearest frame count, so a quotient just below a whole number does
    // not lose a frame.
    const int n = static_cast<int>(seconds / kDt + 0.5f);
    // Counting starts at 1 because a sample is taken after its frame. The sample for time t
    // therefore sits at index t / kDt - 1.
    for (int i = 1; i <= n; ++i) {
      Frames(1, kDt);
      out.push_back({i * kDt, eng::Audio::masterVolume(), LevelLoader::isLoading, GameManager::canPause,
                     rt->sceneName()});
    }
    return out;
  }
  static std::optional<double> FirstTime(const std::vector<Sample>& s, const std::function<bool(const Sample&)>& p) {
    for (const Sample& x : s)
      if (p(x)) return x.t;
    // An empty result means the condition was never met, so callers assert on it before reading
    // the time.
    return std::nullopt;
  }
};

TEST_F(LevelLoaderTest, AChangeCoversHalfASecondRampsTheSoundForASecondThenGivesInputAndPausingBack) {
  Scene("hub");
  Play("level_1");
  ASSERT_FALSE(LevelLoader::isLoading);
  ASSERT_FALSE(LevelLoader::instance->object().activeSelf());

  LevelLoader::LoadLevel("hub");
  // No frame has run yet, so the checks that follow hold for what LoadLevel does within the call
  // itself.
  LevelLoader& loader = *LevelLoader::instance;
  EXPECT_TRUE(loader.object().activeSelf());
  EXPECT_TRUE(LevelLoader::isLoading);
  EXPECT_FALSE(GameManager::canPause);
  EXPECT_TRUE(Active("Level Loader/Blocker"));
  EXPECT_TRUE(loader.anim->GetBool("toggle"));
  EXPECT_EQ(loader.targetLevel, "hub");

  const auto s = Run(4.0f);
  for (const Sample& x : s) {
    // The small margin keeps the frame that lands on 0.5 s out of the check despite rounding, as
    // the ramp may begin there.
    if (x.t < 0.5 - 1e-6) {
      EXPECT_EQ(x.volume, 1.0f) << x.t;
    }
  }
  const auto half = FirstTime(s, [](const Sample& x) { return x.t >= 1.0 - 1e-6; });
  ASSERT_TRUE(half);
  // One second in is halfway through the ramp, so the volume should be 0.5. It falls by about kDt
  // each frame, and the tolerance allows two and a half frames of shift.
  EXPECT_NEAR(s[static_cast<std::size_t>(*half / kDt + 0.5) - 1].volume, 0.5f, 2.5f * kDt);

  const auto loaded = FirstTime(s, [](const Sample& x) { return x.scene == "hub"; });
  ASSERT_TRUE(loaded);
  // Half a second of cover plus one second of ramp.
  EXPECT_NEAR(*loaded, 1.5, 3 * kDt);
  const auto inputBack = FirstTime(s, [](const Sample& x) { return !x.loading; });
  const auto pauseBack = FirstTime(s, [](const Sample& x) { return x.canPause; });
  ASSERT_TRUE(inputBack && pauseBack);
  EXPECT_NEAR(*inputBack - *loaded, 1.0, 2 * kDt);
  EXPECT_NEAR(*pauseBack - *inputBack, 0.5, 2 * kDt);
  // The new scene's first frame set the volume back; the screen is hidden again.
  EXPECT_EQ(eng::Audio::masterVolume(), 1.0f);
  EXPECT_FALSE(loader.object().activeSelf());
  EXPECT_FALSE(Active("Level Loader/Blocker"));
  EXPECT_FALSE(loader.anim->GetBool("toggle"));
}

TEST_F(LevelLoaderTest, TheWaitsCountGameTimeSoAFrozenSceneStallsTheChange) {
  Scene("hub");
  Play("level_1");
  eng::Time::setTimeScale(0);
  LevelLoader::LoadLevel("hub");
  // Three seconds would be enough for the entire change at normal speed, yet neither the load nor
  // the ramp may have begun.
  Seconds(3);
  EXPECT_EQ(rt->sceneName(), "level_1");
  EXPECT_EQ(eng::Audio::masterVolume(), 1.0f);
  eng::Time::setTimeScale(1);
  // The full 1.5 s wait is still ahead once time runs again, and 1.7 s leaves a little slack.
  Seconds(1.7f);
  EXPECT_EQ(rt->sceneName(), "hub");
}

TEST_F(LevelLoaderTest, TheTitleSceneHidesTheScreenAtOnceAndLeavesTheSoundDown) {
  Play("level_1");
  GameManager::instance->GoToTitleScreen();
  // Stops just after the load at 1.5 s, when an ordinary change would still hold the input for
  // almost a second.
  Seconds(1.55f);
  ASSERT_EQ(rt->sceneName(), "save_select");
  Frames(1);
  EXPECT_FALSE(LevelLoader::isLoading);
  EXPECT_FALSE(LevelLoader::instance->object().activeSelf());
  EXPECT_EQ(eng::Audio::masterVolume(), 0.0f);
}

TEST_F(LevelLoaderTest, LeavingBanksTheScenesCoinsOnceDoubledAfterTheReward) {
  Scene("hub");
  for (bool doubled : {false, true}) {
    SCOPED_TRACE(doubled);
    // The statics and the save file would otherwise carry the first pass's coins into the second,
    // which must start from the same state.
    ResetProcessState();
    std::filesystem::remove(SaveManager::FilePath());
    Play("level_1");
    SaveManager::GetCurrentSave().coins = 100;
    CoinsManager::Instance()->_currentCoinCount = 12;
    AdsManager::coinsDoubled = doubled;
    LevelLoader::LoadLevel("hub");
    // 100 saved plus 12 collected gives 112, or 124 when doubled. The checks come before any
    // frame, so the banking and the write to disk happen inside LoadLevel.
    const int expected = 100 + (doubled ? 24 : 12);
    EXPECT_EQ(SaveManager::GetCurrentSave().coins, expected);
    EXPECT_EQ(CoinsManager::Instance()->_currentCoinCount, 0);
    EXPECT_FALSE(AdsManager::coinsDoubled);
    EXPECT_TRUE(eng::FileExists(SaveManager::FilePath()));
    Seconds(1.7f);
    ASSERT_EQ(rt->sceneName(), "hub");
    // The total is checked again after the load, since banking a second time on the way out would
    // raise it.
    EXPECT_EQ(SaveManager::GetCurrentSave().coins, expected);
  }
}

TEST_F(LevelLoaderTest, TheTipIsOneOfTheTipKeys) {
  Scene("hub");
  Play("level_1");
  std::set<std::string> seen;
  // Each call picks a tip again even though a change is already running. With an even draw, the
  // chance that 64 picks miss one of the four keys is about 4 in 100 million.
  for (int i = 0; i < 64; ++i) {
    LevelLoader::LoadLevel("hub");
    seen.insert(LevelLoader::instance->tipKey);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"loading_1", "loading_2", "loading_3", "loading_4"}));
}

TEST_F(LevelLoaderTest, AChangeAskedForWhileTheScreenFadesInStillHappens) {
  Scene("hub");
  Scene("level_2");
  Play("hub");
  LevelLoader::LoadLevel("level_2");
  while (rt->sceneName() != "level_2") Frames(1, kDt);
  Seconds(1.2f);  // input is back, the screen still shows for 0.3 s
  ASSERT_FALSE(LevelLoader::isLoading);
  ASSERT_TRUE(LevelLoader::instance->object().activeSelf());
  // The new change starts while the earlier one still has to hide the screen and return pausing.
  // That leftover step must not end the new change.
  GameManager::instance->GoToHub();
  Seconds(0.5f);  // past the moment the fade-in would have hidden the screen
  EXPECT_TRUE(LevelLoader::isLoading);
  Seconds(1.2f);
  // 0.5 + 1.2 = 1.7 s since the request, past the load at 1.5 s.
  EXPECT_EQ(rt->sceneName(), "hub");
  EXPECT_EQ(HubManager::respawnPoint, "2");
  // Brings the total to 3.3 s, past the 3 s at which pausing returns.
  Seconds(1.6f);
  EXPECT_FALSE(LevelLoader::isLoading);
  EXPECT_TRUE(GameManager::canPause);
}

TEST_F(LevelLoaderTest, AMissingSceneLogsAndGivesTheRunningSceneBack) {
  // level_9 is never set up, so the change runs its normal course up to the load and fails there.
  Play("level_1");
  LogCapture log;
  LevelLoader::LoadLevel("level_9");
  Seconds(1.6f);
  EXPECT_TRUE(log.Contains("level_9"));
  EXPECT_EQ(rt->sceneName(), "level_1");
  // Now 3.2 s after the request: a failed load must still go through the steps that return input,
  // pausing, sound and the hidden screen.
  Seconds(1.6f);
  EXPECT_FALSE(LevelLoader::isLoading);
  EXPECT_TRUE(GameManager::canPause);
  EXPECT_EQ(eng::Audio::masterVolume(), 1.0f);
  EXPECT_FALSE(LevelLoader::instance->object().activeSelf());
}

TEST_F(LevelLoaderTest, ASecondChangeRetargetsTheFirstAndTheSceneLoadsOnce) {
  Scene("hub");
  Scene("level_2");
  Play("level_1");
  int loads = 0;
  // Registered after Play, so the first level's own load is not counted.
  rt->OnSceneLoaded(LevelLoader::instance.get(), [&](const std::string&) { ++loads; });
  LevelLoader::LoadLevel("level_2");
  // Still within the half second of cover, so the first change has not loaded its scene yet.
  Seconds(0.3f);
  LevelLoader::LoadLevel("hub");
  // Long enough for a second, separate load to show up in the count if the two requests did not
  // share one.
  Seconds(4);
  EXPECT_EQ(rt->sceneName(), "hub");
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(LevelLoader::isLoading);
}

// The cover fades in before the sound goes and out over the second after the load; until it is
// gone nothing under it is played: no input, and no level time for a bear that moves at once.
TEST_F(LevelLoaderTest, TheCoverFadesBothWaysAndHoldsInputAndTheTimerUntilItIsGone) {
  Scene("hub");
  Scene("level_1");
  Start(true);
  struct Frame {
    double t;
    float alpha;
    bool listening, timing;
    std::string scene;
  };
  auto run = [&](float seconds) {
    std::vector<Frame> out;
    for (int i = 1; i <= static_cast<int>(seconds / kDt + 0.5f); ++i) {
      // The player is looked up each frame because a load replaces it. Turning it off and setting
      // isMoving by hand makes the bear count as moving from the first frame, the hardest case for
      // the timer.
      if (PlayerController* p = PlayerController::instance.get()) p->setEnabled(false);
      PlayerController::isMoving = true;
      Frames(1, kDt);
      // A scene may have no timer, which is recorded as not timing.
      const TimerManager* timer = TimerManager::instance.get();
      out.push_back({i * kDt, LevelLoader::instance->GetComponent<eng::CanvasGroup>()->alpha,
                     TWKInput::ListenToInput(), timer && timer->IsTimerStarted(), rt->sceneName()});
    }
    return out;
  };
  // Holds the gate closed and the clock still while any of the cover shows, and gives both back
  // within a frame or two of its going.
  auto heldWhileCovered = [&](const std::vector<Frame>& s, double from) {
    std::optional<double> gone;
    for (const Frame& f : s) {
      // Frames before the load are skipped, so the fade-in does not count as the cover going away.
      if (f.t < from) continue;
      if (f.alpha > 0.001f) {
        EXPECT_FALSE(f.listening) << f.t;
        EXPECT_FALSE(f.timing) << f.t;
      } else if (!gone) {
        gone = f.t;
      }
    }
    // A failed ASSERT inside the lambda leaves only the lambda, and the test goes on after the
    // call.
    ASSERT_TRUE(gone);
    EXPECT_GT(*gone - from, 0.8) << "the cover fades for most of the second";
    // Half a frame of slack absorbs rounding in the times without letting a whole extra frame
    // through.
    EXPECT_LE(*gone - from, 1.0 + kDt / 2) << "and is gone when input comes back";
    const auto timed = std::find_if(s.begin(), s.end(), [&](const Frame& f) { return f.t >= from && f.timing; });
    ASSERT_NE(timed, s.end());
    EXPECT_NEAR(timed->t - from, 1.0, 2 * kDt) << "the clock starts with the input";
  };

  // A process started in a level by name came under no cover: it shows and plays at once.
  rt->LoadSceneNow("level_1");
  Frames(1, kDt);
  EXPECT_FALSE(LevelLoader::instance->object().activeSelf());
  EXPECT_TRUE(TWKInput::ListenToInput());
  EXPECT_EQ(eng::Audio::masterVolume(), 1.0f);
  Seconds(1);

  PlayerController::isMoving = false;
  // Going to the hub first makes the later search for level_1 find the load itself and not the
  // scene the run began in. 3.5 s lets this change finish completely.
  LevelLoader::LoadLevel("hub");
  Seconds(3.5f);
  ASSERT_EQ(rt->sceneName(), "hub");
  LevelLoader::LoadLevel("level_1");
  const auto change = run(3.2f);
  // Picks the sample nearest to t by the same index rule as above. t must lie between one frame
  // and the length of the run.
  auto at = [&](double t) { return change[static_cast<std::size_t>(t / kDt + 0.5) - 1]; };
  EXPECT_GT(at(0.25).alpha, 0.3f);
  EXPECT_LT(at(0.25).alpha, 0.7f) << "fading in, not popping in";
  EXPECT_GT(at(0.55).alpha, 0.99f) << "covered before the sound ramp";
  const auto loaded = std::find_if(change.begin(), change.end(), [](const Frame& f) { return f.scene == "level_1"; });
  ASSERT_NE(loaded, change.end());
  EXPECT_GT(at(loaded->t + 0.5).alpha, 0.3f);
  EXPECT_LT(at(loaded->t + 0.5).alpha, 0.7f) << "fading out, not popping off";
  heldWhileCovered(change, loaded->t);
  // isMoving is static, so it is put back for whatever runs next.
  PlayerController::isMoving = false;
}
