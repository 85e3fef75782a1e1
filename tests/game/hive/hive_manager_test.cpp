// The hive's flow: a fresh start and a restart at a checkpoint, the areas with their skybox
// offsets, the checkpoint table, the ending and the start of the credits.
#include "engine/core/event.h"
#include "game/camera/skybox_camera.h"
#include "game/cinematics/teleport_manager.h"
#include "game/core/music_manager.h"
#include "game/core/timer_manager.h"
#include "game/hive/playable_vureze.h"
#include "game/level/teleport_trigger.h"
#include "game/level/trigger_action.h"
#include "game/progression/credits_manager.h"
#include "tests/game/hive/hive_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace twk::test {
namespace {

// Builds a small hive scene and checks what the manager does to the world around it: which area is
// active, where the bear stands, which track plays and which scene is loading. The tests load the
// scene, call the manager directly and then run time forward in measured amounts, so that a delay
// can be checked just before and just after it falls due. The respawn target and the ending and
// speedrun flags are static, so they can outlast the scene that set them.
class HiveManagerTest : public HiveSceneTest {
 protected:
  // Teleporter n sends the bear to x = 100 * n and reports n through SetCheckpoint, so the bear's
  // x tells which one was used: index 2, the Factory Entrance 2 Teleporter, gives x = 300 and
  // checkpoint 3.
  void HiveScene() {
    std::string teleporters;
    const char* names[] = {"Hive Entrance Teleporter", "Backyard Entrance Teleporter", "Factory Entrance 2 Teleporter",
                           "Boss Entrance Teleporter"};
    for (int i = 0; i < 4; ++i)
      teleporters += std::string(i ? "," : "") + R"({"name": ")" + names[i] +
                     R"(", "components": [{"type": "TeleportTrigger", "playerPos": [)" + std::to_string(100 * (i + 1)) +
                     R"(, 1, 0], "onTeleportAction": [{"target": "Hive#HiveManager", "method": "SetCheckpoint", "arg": )" +
                     std::to_string(i + 1) + "}]}]}";
    // The default track is kept from starting by itself, so track 0 playing means something asked
    // for it. The phase trigger stores 70, a number no teleporter uses, so its action can't be
    // mistaken for a plain SetCheckpoint(7).
    Scene("hive", R"({"name": "Hive", "components": [{"type": "HiveManager", "areas": ["A0", "A1", "A2", "A3"]}]},
      {"name": "A0"}, {"name": "A1"}, {"name": "A2"}, {"name": "A3"},
      {"name": "Teleporters", "children": [)" + teleporters + R"(]},
      {"name": "Sky", "position": [0, -500, 0], "components": [{"type": "Camera", "depth": -1}, {"type": "SkyboxCamera"}]},
      {"name": "Music", "components": [{"type": "MusicManager", "playDefaultTrackOnStart": false}], "children": [
        {"name": "Hive", "components": [{"type": "AudioSource", "clip": "music/level_theme", "loop": true}]},
        {"name": "Birds Ambiance", "components": [{"type": "AudioSource", "clip": "music/hub_theme", "loop": true}]}]},
      {"name": "Boss Phase 3 Trigger", "components": [{"type": "TriggerAction", "enterAction": [
        {"target": "Hive#HiveManager", "method": "SetCheckpoint", "arg": 70}]}]})");
  }

  HiveManager& Hive() { return *HiveManager::instance; }
  static bool Playing(int track) { return MusicManager::Instance()->_tracks[static_cast<std::size_t>(track)].IsPlaying(); }
  eng::Vec3 Bear() const { return PlayerController::instance->transform().position(); }
};

TEST_F(HiveManagerTest, AFreshVisitStartsInTheFirstAreaWithTheDefaultMusicAndACheckpointButton) {
  HiveScene();
  // Start and LoadSceneNow are used in place of Play, which would run past the 0.1 s wait before
  // the silence could be checked.
  Start(true);
  rt->LoadSceneNow("hive");
  Frames(3, kDt);
  EXPECT_TRUE(Active("A0"));
  for (const char* other : {"A1", "A2", "A3"}) EXPECT_FALSE(Active(other)) << other;
  EXPECT_EQ(SkyboxCamera::instance->positionOffset, eng::Vec3(0.0f));
  EXPECT_FALSE(Playing(0)) << "the default track waits 0.1 s";
  Seconds(0.15f);
  EXPECT_TRUE(Playing(0));
  EXPECT_FLOAT_EQ(MusicManager::Instance()->_fadeDuration, 0) << "a cut, not a fade";
  EXPECT_FALSE(Path("GameManager/Canvas/Game Over/Revive")->activeSelf());
  EXPECT_TRUE(Path("GameManager/Canvas/Game Over/Checkpoint")->activeSelf());
}

TEST_F(HiveManagerTest, ADeathAtCheckpointThreeRestartsAtTheSecondFactoryEntranceAgainAndAgain) {
  HiveScene();
  Play("hive");
  // Set once, outside the loop: the second death relies on the first restart having put
  // currentCheckpoint back to 3.
  Hive().SetCheckpoint(3);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    GameManager::instance->RespawnAtCheckpoint();
    EXPECT_EQ(HiveManager::targetRespawnCheckpoint, 3);
    EXPECT_EQ(LoadingTarget(), "hive");
    Seconds(3.5f);  // the reload, then the wipe
    ASSERT_TRUE(HiveManager::instance);
    EXPECT_EQ(HiveManager::targetRespawnCheckpoint, 0) << "the stored target is consumed";
    EXPECT_EQ(Hive().currentCheckpoint, 3);
    EXPECT_NEAR(Bear().x, 300, 0.1f) << "at the Factory Entrance 2 Teleporter's target";
    EXPECT_FALSE(Playing(0)) << "the music stops";
  }
}

TEST_F(HiveManagerTest, AreasSwitchOneAtATimeWithTheirSkyboxOffsetsAndUnknownAreasAreRefused) {
  HiveScene();
  Play("hive");
  struct Case {
    int area;
    eng::Vec3 offset;
  };
  for (const Case c : {Case{1, {500, -10, 0}}, Case{2, {500, -100, 500}}, Case{3, {0, 0, 0}}}) {
    Hive().LoadArea(c.area);
    EXPECT_EQ(SkyboxCamera::instance->positionOffset, c.offset) << c.area;
    EXPECT_TRUE(Active("A" + std::to_string(c.area)));
    EXPECT_FALSE(Active("A0"));
  }
  Hive().LoadArea(2);
  // With four areas the valid indices are 0 to 3, so 4 is the first past the end. Starting from
  // area 2 shows that a refusal keeps the current area and doesn't fall back to the first.
  for (int bad : {4, -1, 100}) {
    Hive().LoadArea(bad);
    EXPECT_EQ(Hive().currentArea, 2) << bad;
    EXPECT_TRUE(Active("A2"));
  }
}

TEST_F(HiveManagerTest, TheCheckpointTableTeleportsSwitchesAreasOrHandsOver) {
  HiveScene();
  Play("hive");
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    Hive().SetCheckpoint(n);
    Hive().LoadCheckpoint();
    Seconds(1.2f);
    EXPECT_NEAR(Bear().x, 100.0f * n, 0.1f);
  }
  Hive().SetCheckpoint(7);
  Hive().LoadCheckpoint();
  EXPECT_TRUE(Active("A2"));
  EXPECT_EQ(Hive().currentCheckpoint, 70) << "the phase trigger ran its enter action";
  // Area 2 is still active from checkpoint 7, so the last check shows that 9 leaves it alone.
  Hive().SetCheckpoint(9);
  MusicManager::Instance()->PlayDefault();
  Hive().LoadCheckpoint();
  EXPECT_TRUE(Active("A2")) << "an unknown checkpoint only stops the music";
}

TEST_F(HiveManagerTest, StartingTheCreditsMarksTheEndSavesAndLoadsTheCreditsTwoSecondsLater) {
  HiveScene();
  Play("hive");
  Hive().StartCredits();
  EXPECT_TRUE(SaveManager::GetCurrentSave().finalBoss);
  EXPECT_TRUE(HubManager::shouldLoadEndingScene);
  EXPECT_TRUE(std::filesystem::exists(SaveManager::FilePath()));
  // Nothing is loading at 1.9 s and the credits are at 2.1 s, which brackets the two-second wait.
  // The save is checked before any time passes, as it must not depend on that wait.
  Seconds(1.9f);
  EXPECT_EQ(LoadingTarget(), "");
  Seconds(0.2f);
  EXPECT_EQ(LoadingTarget(), "credits");
}

TEST_F(HiveManagerTest, ASpeedrunEndsItsTimerForTheCreditsAndWritesNothing) {
  HiveScene();
  SaveManager::speedrunSave = true;
  Play("hive");
  Hive().StartCredits();
  // The flag is still set in memory for a speedrun; the absent file shows that it wasn't saved.
  EXPECT_TRUE(SaveManager::GetCurrentSave().finalBoss);
  EXPECT_TRUE(CreditsManager::displaySpeedrunTime);
  EXPECT_TRUE(TimerManager::speedrunFinished);
  EXPECT_FALSE(std::filesystem::exists(SaveManager::FilePath()));
}

TEST_F(HiveManagerTest, TheEndingSceneTeleportsAtOnceShowsItsTransitionAndFadesInTheBirds) {
  HiveScene();
  Play("hive");
  auto* teleporter = Get<TeleportTrigger>("Teleporters/Boss Entrance Teleporter");
  Hive().endingTeleporter = teleporter;
  Hive().endingUITransition = rt->CreateObject("Transition");
  // Hidden first, so that finding it active later proves StartEndingScene showed it.
  Hive().endingUITransition->SetActive(false);
  Hive().StartEndingScene();
  EXPECT_TRUE(Active("Transition"));
  // No frame runs between the call and this check, so a teleport that waited for a transition
  // would fail here.
  EXPECT_NEAR(Bear().x, 400, 0.1f);
  EXPECT_FLOAT_EQ(MusicManager::Instance()->_fadeDuration, 2);
  Seconds(0.8f);
  EXPECT_FALSE(Playing(1)) << "the birds wait a second";
  Seconds(0.5f);
  EXPECT_TRUE(Playing(1));
}

}  // namespace
}  // namespace twk::test
