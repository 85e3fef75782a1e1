// The game manager: pause rules, the death and revive flow, the advert screen, the scene changes
// and their targets, the level number, the frame-rate meter and the damage mix.
#include "engine/audio/audio.h"
#include "engine/camera/camera.h"
#include "engine/physics/physics.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/bosses/boss.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/coins_manager.h"
#include "game/core/language_manager.h"
#include "game/core/music_manager.h"
#include "game/core/settings_manager.h"
#include "game/core/timer_manager.h"
#include "game/level/teleport_trigger.h"
#include "game/player/player_controller.h"
#include "game/player/vehicle_controller.h"
#include "game/progression/mission_controller.h"
#include "game/ui/pause_menu_manager.h"
#include "tests/game/core/game_scene.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

using twk::test::GameSceneTest;
using twk::test::RunCommand;
using twk::test::TempDir;

namespace {
// Stands for the game-over screen's revive button: acts on a press before the game manager's step.
class ReviveOnPress : public eng::Component {
 public:
  void Update() override {
    // The death check makes this act once: after Revive the player is alive, so a later press
    // passes by here and is left for the game manager alone.
    if (TWKInput::AnyButton() && HealthManager::IsPlayerDead()) HealthManager::instance->Revive();
  }
};
// Lower orders step earlier. At -500 the revive happens before the game manager looks at input in
// the same frame, which is the situation the revive-screen press case needs.
TWK_COMPONENT(ReviveOnPress) { t.order(-500); }

// Writes down calls instead of acting on them. The overrides do not call Boss, and the vector
// keeps the sequence, so a test can check the order and the number of calls together.
class RecordingBoss : public Boss {
 public:
  std::vector<std::string> calls;
  void PauseBoss() override { calls.push_back("pause"); }
  void ResumeBoss() override { calls.push_back("resume"); }
};
TWK_COMPONENT(RecordingBoss) {}
}  // namespace

class GameManagerTest : public GameSceneTest {
 protected:
  // Gives the snapshot the mixer is set to, even while it is still blending towards it: the damage
  // case reads "Normal" here with a transition running. Without a mixer it returns a text that
  // fails the comparison readably instead of dereferencing null.
  static std::string Mix() { return eng::Audio::mixer() ? eng::Audio::mixer()->currentSnapshot() : "(no mixer)"; }
};

TEST_F(GameManagerTest, CreationRunsTheStartUpAndMakesThePersistentObjects) {
  // Play writes a missing scene file just for the scene it starts, so the hub that GoToHub loads
  // later has to be written here.
  Scene("hub");
  GameManager& gm = Play("level_1");
  EXPECT_TRUE(SaveManager::isInit);
  EXPECT_TRUE(LevelLoader::isInit);
  ASSERT_TRUE(LevelLoader::instance);
  ASSERT_TRUE(AdsManager::instance);
  EXPECT_EQ(GameManager::currentLevel, "level_1");
  EXPECT_TRUE(gm.IsInLevel());
  EXPECT_FALSE(gm.IsInHub());
  EXPECT_NE(gm.GetSettingsManager(), nullptr);
  EXPECT_EQ(Mix(), "Normal");
  EXPECT_EQ(eng::Physics::gravity(), eng::Vec3(0, -10, 0));

  // Both survive the next scene, and no second copy is made.
  gm.GoToHub();
  // Long enough for the whole change, fade-in included: 3.2 s is 192 frames of 1/60 s.
  Seconds(3.2f);
  EXPECT_EQ(rt->sceneName(), "hub");
  EXPECT_TRUE(LevelLoader::instance);
  // The hub scene holds its own GameManager template, so a second manager starts up there and
  // would be the one to make a duplicate.
  EXPECT_EQ(rt->FindObjectsOfType<AdsManager>(true).size(), 1u);
  EXPECT_EQ(rt->FindObjectsOfType<LevelLoader>(true).size(), 1u);
  // Asks through the static instance because gm still refers to the manager of level_1, which left
  // with its scene.
  EXPECT_TRUE(GameManager::instance->IsInHub());
}

TEST_F(GameManagerTest, PauseIsRefusedByEachBarButResumingNeverIs) {
  struct Case {
    const char* bar;
    std::function<void(GameManager&)> set;
  };
  // One bar for each row, so a failure names the single condition that let the pause through.
  const Case cases[] = {
      {"canPause false", [](GameManager&) { GameManager::canPause = false; }},
      {"cinematic", [](GameManager&) { CinematicManager::instance->isRunning = true; }},
      {"studio", [](GameManager&) { StudioManager::isRunning = true; }},
      {"loading", [](GameManager&) { LevelLoader::isLoading = true; }},
      {"revive screen", [](GameManager& gm) { gm.reviveScreen = true; }},
      {"display hidden", [](GameManager& gm) { gm.HidePlayerUI(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar);
    // Several bars are statics, such as canPause and isLoading. Without a reset, the bar of one
    // row would still refuse the pause in the next and hide a broken check.
    ResetProcessState();
    GameManager& gm = Play("level_1");
    c.set(gm);
    gm.Pause();
    EXPECT_FALSE(GameManager::pause);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  }

  ResetProcessState();
  GameManager& gm = Play("level_1");
  gm.Pause();
  ASSERT_TRUE(GameManager::pause);
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  // Two bars are raised while the game is already paused. The next Pause call must still resume,
  // otherwise a bar that appears during a pause would leave time frozen at 0.
  GameManager::canPause = false;
  CinematicManager::instance->isRunning = true;
  gm.Pause();
  EXPECT_FALSE(GameManager::pause);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, PausingSwitchesTheMenuControlsTipsParticlesAndMix) {
  GameManager& gm = Play("level_1");
  const std::string ui = "GameManager/Canvas/Player UI/";
  gm.Pause();
  // The menu counts as open when its canvas group takes pointer input; its Main child is checked
  // separately.
  EXPECT_TRUE(gm.pauseMenu->_canvasGroup->blocksRaycasts);
  EXPECT_TRUE(Active("GameManager/Canvas/Pause Menu/Main"));
  EXPECT_FALSE(Active(ui + "Coins"));
  EXPECT_FALSE(Active(ui + "Inputs"));
  // The tips are hidden by scaling them to zero, so they are checked by scale and not by their
  // active flag.
  EXPECT_EQ(Path(ui + "Vureze Tips")->transform().localScale(), eng::Vec3(0.0f));
  EXPECT_TRUE(Active("Camera Rig/Main Camera/Pause Particles"));
  EXPECT_EQ(Mix(), "Underwater");

  // Pause is a toggle: the same call that opened the menu now undoes each of the changes checked
  // above.
  gm.Pause();
  EXPECT_FALSE(gm.pauseMenu->_canvasGroup->blocksRaycasts);
  EXPECT_TRUE(Active(ui + "Coins"));
  EXPECT_TRUE(Active(ui + "Inputs"));
  EXPECT_EQ(Path(ui + "Vureze Tips")->transform().localScale(), eng::Vec3(1.0f));
  EXPECT_FALSE(Active("Camera Rig/Main Camera/Pause Particles"));
  EXPECT_EQ(Mix(), "Normal");

  // The hidden-inputs setting and the faded display.
  gm.ToggleHideInputs(true);
  // This setting fades the controls through alpha, whereas pausing switches the object's active
  // flag. The two are independent, so resuming does not bring hidden controls back into view.
  EXPECT_EQ(Path(ui + "Inputs")->GetComponent<eng::CanvasGroup>()->alpha, 0.0f);
  gm.ToggleHideInputs(false);
  EXPECT_EQ(Path(ui + "Inputs")->GetComponent<eng::CanvasGroup>()->alpha, 1.0f);
  gm.HidePlayerUI(true);
  EXPECT_EQ(Path("GameManager/Canvas/Player UI")->GetComponent<eng::CanvasGroup>()->alpha, 0.0f);
  gm.HidePlayerUI(false);

  // Resuming under water keeps the muffled mix.
  gm.ShowWaterFilter(true);
  // Pauses and resumes. Both states use the "Underwater" snapshot here, so the check after the
  // second call shows that resuming looked at the water state and did not simply go back to
  // "Normal".
  gm.Pause();
  gm.Pause();
  EXPECT_EQ(Mix(), "Underwater");
}

TEST_F(GameManagerTest, WhileDrivingPauseSwitchesTheVehicleControlsOfTheSteeringMode) {
  GameManager& gm = Play("level_1");
  // Set by hand, as the scene has no vehicle to enter.
  PlayerController::instance->inVehicle = true;
  const std::string ui = "GameManager/Canvas/Player UI/";
  for (bool gyro : {false, true}) {
    SCOPED_TRACE(gyro);
    VehicleController::gyroControls = gyro;
    const std::string shown = ui + (gyro ? "Vehicle Inputs Gyro" : "Vehicle Inputs");
    // No vehicle was entered, so nothing has shown these controls yet. They must be active first,
    // or the check that pausing hides them would pass without pausing doing anything.
    Path(shown)->SetActive(true);
    gm.Pause();
    EXPECT_FALSE(Active(shown));
    // The controls for walking are left alone while driving: pausing switches just the set that
    // belongs to the steering mode.
    EXPECT_TRUE(Active(ui + "Inputs"));
    gm.Pause();
    EXPECT_TRUE(Active(shown));
  }
  // The steering mode is a static, so it is put back to keep it from leaking out of this case.
  VehicleController::gyroControls = false;
}

TEST_F(GameManagerTest, ThePausePressPausesTheNextGoesToThePauseMenuAndBothWaitWhileRemapping) {
  GameManager& gm = Play("level_1");
  const long long f = rt->frameCount();
  std::string script, error;
  // Three presses, three frames apart, each released one frame later so that the next counts as a
  // new press. The runs of 2, 3 and 3 frames below take in one press each.
  for (long long at : {f + 1, f + 4, f + 7}) {
    script += "{\"frame\":" + std::to_string(at) + ",\"button\":\"Pause\",\"down\":true}\n";
    script += "{\"frame\":" + std::to_string(at + 1) + ",\"button\":\"Pause\",\"down\":false}\n";
  }
  ASSERT_TRUE(rt->inputScript().Parse(script, error)) << error;
  // Stands for an open remapping screen. The first press falls in this stretch and must be
  // dropped, not kept for later: the game is still unpaused when the flag is cleared.
  gm.GetSettingsManager()->controlMapperOpened = true;
  Frames(2);
  EXPECT_FALSE(GameManager::pause);

  gm.GetSettingsManager()->controlMapperOpened = false;
  Frames(3);
  EXPECT_TRUE(GameManager::pause);
  EXPECT_TRUE(gm.pauseMenu->_canvasGroup->blocksRaycasts);
  // While paused the press is a cancel: the pause menu closes and the game resumes.
  Frames(3);
  EXPECT_FALSE(GameManager::pause);
  EXPECT_FALSE(gm.pauseMenu->_canvasGroup->blocksRaycasts);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, PauseIsRefusedUntilTheFadeInHasFinished) {
  Scene("level_1");
  Play("hub");
  LevelLoader::LoadLevel("level_1");
  while (rt->sceneName() != "level_1") Frames(1, kDt);
  // Fetched after the scene change, because the hub's manager has been replaced by the one in
  // level_1.
  GameManager& gm = *GameManager::instance;
  // 72 frames after the change loading is over but pausing is still held back. The further 0.4 s
  // adds 24 frames, 96 in all, which is the same 1.6 s that Play waits so that other cases can
  // pause at once.
  Seconds(1.2f);  // input is back, pausing not yet
  EXPECT_FALSE(LevelLoader::isLoading);
  gm.Pause();
  EXPECT_FALSE(GameManager::pause);
  Seconds(0.4f);
  gm.Pause();
  EXPECT_TRUE(GameManager::pause);
}

TEST_F(GameManagerTest, DeathStartsTheEndlessShotAndOpensTheGameOverScreen) {
  Scene("level_1", R"({"name": "Teleport", "components": [{"type": "TeleportTrigger"}]})");
  GameManager& gm = Play("level_1");
  // The timer and the time scale are set away from the values expected after death, so the checks
  // below pass only if Death itself stops the one and restores the other to 1.
  TimerManager::instance->timerStarted = true;
  eng::Time::setTimeScale(0.5f);
  HealthManager::instance->Death();

  EXPECT_TRUE(HealthManager::IsPlayerDead());
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_TRUE(CameraManager::Instance()->deathVCam->object().activeSelf());
  CinematicManager& cm = *CinematicManager::instance;
  EXPECT_TRUE(cm.isRunning);
  // Stops the case here if there is no shot, since the lines below dereference it.
  ASSERT_NE(cm.CurrentShot(), nullptr);
  EXPECT_EQ(cm.CurrentShot()->cameraMode, CameraMode::Wait);
  // The shot does not end by itself in any practical time; a revive has to end it, which the
  // revive case checks through isRunning.
  EXPECT_EQ(cm.CurrentShot()->duration, 99999.0f);
  EXPECT_EQ(cm.CurrentShot()->pitch, 100);
  EXPECT_TRUE(cm.CurrentShot()->text.empty());
  EXPECT_FALSE(TimerManager::instance->timerStarted);
  EXPECT_TRUE(Path("Teleport")->GetComponent<TeleportTrigger>()->solid);
  EXPECT_TRUE(Active("GameManager/Canvas/Game Over"));

  // The endless shot holds pausing; a second death is ignored.
  gm.Pause();
  EXPECT_FALSE(GameManager::pause);
  HealthManager::instance->Death();
  EXPECT_TRUE(HealthManager::IsPlayerDead());
}

TEST_F(GameManagerTest, ADeathDuringThisLevelsMissionHandsOverToTheMission) {
  Scene("level_1", R"({"name": "Mission", "components": [{"type": "MissionController"}]})");
  MissionManager::currentMission = 0;
  // The case rests on mission 0 belonging to level 1. If the mission table changes, this fails
  // first and shows that the premise is gone, not the hand-over.
  ASSERT_EQ(MissionManager::missions[0].targetLevel, 1);
  Play("level_1");
  ASSERT_TRUE(MissionManager::IsMissionValid());
  HealthManager::instance->Death();
  // The mission takes over the failure, so the normal screen must stay closed; otherwise the
  // player would be offered two outcomes for one death.
  EXPECT_FALSE(Active("GameManager/Canvas/Game Over"));
  EXPECT_TRUE(MissionController::instance->failed);
}

TEST_F(GameManagerTest, ReviveFreezesTimeUntilTheScreenClosesAndThenPausingWorksAgain) {
  GameManager& gm = Play("level_1");
  HealthManager::instance->Death();
  HealthManager::instance->Revive();
  EXPECT_FALSE(HealthManager::IsPlayerDead());
  EXPECT_EQ(HealthManager::instance->health, 3);
  EXPECT_FALSE(Active("GameManager/Canvas/Game Over"));
  EXPECT_TRUE(Active("GameManager/Canvas/Revive"));
  // Reviving has to undo what Death set up, both the endless shot and the death camera. A shot
  // left running would go on refusing to pause.
  EXPECT_FALSE(CinematicManager::instance->isRunning);
  EXPECT_FALSE(CameraManager::Instance()->deathVCam->object().activeSelf());
  EXPECT_TRUE(gm.reviveScreen);
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  // With no press and time frozen at 0, the screen must stay open; it does not close after a
  // number of frames.
  Frames(3);
  EXPECT_TRUE(gm.reviveScreen);
  gm.Pause();
  EXPECT_FALSE(GameManager::pause);

  // Closing the screen hands time back and lifts the bar on pausing, so the same Pause call that
  // was refused above now works.
  gm.EndReviveScreen();
  EXPECT_FALSE(gm.reviveScreen);
  EXPECT_FALSE(Active("GameManager/Canvas/Revive"));
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  gm.Pause();
  EXPECT_TRUE(GameManager::pause);
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
}

TEST_F(GameManagerTest, OnlyTheCurrentBossPausesOnTheGameOverScreenAndResumesOnARevive) {
  Scene("level_1", R"({"name": "Boss", "components": [{"type": "RecordingBoss"}]},
                      {"name": "Other Boss", "components": [{"type": "RecordingBoss"}]})");
  Play("level_1");
  auto* boss = Path("Boss")->GetComponent<RecordingBoss>();
  // Chosen by hand. The second boss is in the scene to show that the calls go to this pointer and
  // not to every boss found.
  Boss::currentBoss = boss;
  HealthManager::instance->Death();
  EXPECT_THAT(boss->calls, testing::ElementsAre("pause"));
  HealthManager::instance->Revive();
  EXPECT_THAT(boss->calls, testing::ElementsAre("pause", "resume"));
  EXPECT_TRUE(Path("Other Boss")->GetComponent<RecordingBoss>()->calls.empty());
}

TEST_F(GameManagerTest, ReviveIsRefusedInTheHubAndDeathInTheArcadeRefillsTheHearts) {
  Scene("hub", R"({"name": "Hub", "components": [{"type": "HubManager"}]})");
  Play("hub");
  HealthManager::instance->Death();
  HealthManager::instance->Revive();
  // The refused revive changes nothing: the player stays dead and no revive screen opens.
  EXPECT_TRUE(HealthManager::IsPlayerDead());
  EXPECT_FALSE(GameManager::instance->reviveScreen);

  ResetProcessState();
  Play("arcade");
  HealthManager& hearts = *HealthManager::instance;
  // One heart left, so a single hit takes the last one. In the arcade that refills to 3 instead of
  // killing: 1 becomes 3, and the player is not marked dead.
  hearts.health = 1;
  hearts.DecreaseHealth();
  EXPECT_FALSE(HealthManager::IsPlayerDead());
  EXPECT_EQ(hearts.health, 3);
  EXPECT_FALSE(Active("GameManager/Canvas/Game Over"));
}

TEST_F(GameManagerTest, TheAdvertScreenFreezesTimeAndPausesTheHubManager) {
  Scene("hub", R"({"name": "Hub", "components": [{"type": "HubManager"}]})");
  GameManager& gm = Play("hub");
  gm.ConfirmRewardedAd("100coins");
  EXPECT_EQ(gm.adReward, "100coins");
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  EXPECT_TRUE(Active("GameManager/Canvas/Ad Screen"));
  // The hub manager is paused by deactivating its whole object, so the object's active state is
  // what is checked here and after the dialog closes.
  EXPECT_FALSE(Active("Hub"));

  gm.CancelRewardedAd();
  EXPECT_TRUE(gm.adReward.empty());
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_FALSE(Active("GameManager/Canvas/Ad Screen"));
  EXPECT_TRUE(Active("Hub"));

  gm.ConfirmRewardedAd("6hp");
  gm.LaunchRewardedAd();
  // Launching keeps the reward name, while cancelling clears it. Both give time and the hub back.
  EXPECT_EQ(gm.adReward, "6hp");
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Active("Hub"));
}

// The advert confirmation opens over the screen whose offer opened it, never under it, and holds
// the screens beside it inert until it is answered, so nothing under it can leave the game frozen.
TEST_F(GameManagerTest, TheAdvertConfirmationOpensOverItsScreenAndLocksItUntilAnswered) {
  // Written before Play so that the setting is in place when the advert manager starts.
  data.Write("local_ads.json", R"({"failLoad": true})");  // no advert ever loads
  GameManager& gm = Play("level_1");
  eng::Object* canvas = Path("GameManager/Canvas");
  // Siblings later in the canvas are drawn over earlier ones, so a greater index means nearer the
  // front.
  auto index = [&](const char* name) { return Path(std::string("GameManager/Canvas/") + name)->siblingIndex(); };
  EXPECT_GT(index("Ad Screen"), index("End Game"));
  EXPECT_GT(index("Ad Screen"), index("Game Over"));
  EXPECT_LT(index("Ad Screen"), index("Pause Menu")) << "the pause menu still opens over it";
  ASSERT_NE(canvas, nullptr);

  const std::string buttons = "GameManager/Canvas/End Game/Buttons/";
  auto button = [&](const std::string& path) { return Path(path)->GetComponent<eng::Button>(); };
  Path("GameManager/Canvas/End Game")->SetActive(true);
  // Gives the newly shown panel a few frames to bring its buttons up to date before they are read.
  Frames(3, kDt);
  EXPECT_FALSE(button(buttons + "2x Coins")->IsInteractable()) << "no advert is loaded";
  EXPECT_NE(Path(buttons + "2x Coins/Text")->GetComponent<eng::Text>()->GetText().find("Loading"), std::string::npos);

  // Cancelling has to come first. Watching doubles the coins, which sets coinsDoubled for the rest
  // of the visit and takes two buttons off the panel, so the reverse order would leave nothing to
  // check.
  for (const bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watched" : "cancelled");
    gm.ConfirmRewardedAd("doubleCoins");
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Active("GameManager/Canvas/Ad Screen"));
    EXPECT_FALSE(button(buttons + "Resume")->IsInteractable()) << "the panel under the dialog takes no press";
    EXPECT_FALSE(button(buttons + "Hub")->IsInteractable());
    // The lock covers the neighbouring screens but not the dialog itself, or there would be no way
    // to answer it.
    EXPECT_TRUE(button("GameManager/Canvas/Ad Screen/Watch")->IsInteractable());
    // A request made while the dialog is open is dropped. If it replaced the first, the player
    // would confirm one offer and receive another.
    gm.ConfirmRewardedAd("100coins");
    EXPECT_EQ(gm.adReward, "doubleCoins") << "no second dialog";

    if (watch) gm.LaunchRewardedAd();
    else gm.CancelRewardedAd();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Active("GameManager/Canvas/Ad Screen"));
    // Hub is checked here rather than Resume because it is present after both answers; Resume
    // disappears once the coins are doubled.
    EXPECT_TRUE(button(buttons + "Hub")->IsInteractable());
    EXPECT_EQ(AdsManager::coinsDoubled, watch);
  }
  EXPECT_FALSE(Active(buttons + "Resume")) << "doubled coins leave only the way to the hub";
  EXPECT_FALSE(Active(buttons + "2x Coins"));
  EXPECT_TRUE(Active(buttons + "Hub"));
  EXPECT_NE(Path("GameManager/Canvas/End Game/Collected Coins")->GetComponent<eng::Text>()->GetText().find("(x2 = "),
            std::string::npos);
}

// The game-over screen says what happened; its Revive confirms the "revive" reward, free once a
// visit, after which it waits for an advert.
TEST_F(GameManagerTest, GameOverShowsItsTitleAndItsReviveIsFreeOnceAVisit) {
  data.Write("local_ads.json", R"({"failLoad": true})");  // no advert ever loads
  GameManager& gm = Play("level_1");
  HealthManager::instance->Death();
  Frames(2, kDt);
  ASSERT_TRUE(Active("GameManager/Canvas/Game Over"));
  EXPECT_EQ(Path("GameManager/Canvas/Game Over/Title")->GetComponent<eng::Text>()->GetText(),
            LanguageManager::GetText("ui_game_over"));
  // The pointer is kept across both deaths, since the screen is hidden and shown again within one
  // scene, not rebuilt.
  auto* revive = Path("GameManager/Canvas/Game Over/Revive")->GetComponent<eng::Button>();
  ASSERT_TRUE(revive->IsInteractable());
  revive->Press();
  EXPECT_TRUE(Active("GameManager/Canvas/Ad Screen"));
  EXPECT_EQ(gm.adReward, "revive");
  EXPECT_FALSE(revive->IsInteractable()) << "locked under the dialog";
  // The first revive is granted although no advert can load, which is what makes it free.
  gm.LaunchRewardedAd();
  EXPECT_FALSE(HealthManager::IsPlayerDead());
  EXPECT_TRUE(gm.reviveScreen);
  // Closes the revive screen so that the second death starts from running time.
  gm.EndReviveScreen();

  HealthManager::instance->Death();
  Frames(2, kDt);
  EXPECT_FALSE(revive->IsInteractable()) << "the next revive needs an advert, and none is loaded";
  // With the revive locked, the way to the hub must stay open, or the player would be stuck on
  // this screen.
  EXPECT_TRUE(Path("GameManager/Canvas/Game Over/Hub")->GetComponent<eng::Button>()->IsInteractable());
}

TEST_F(GameManagerTest, GoToHubSetsTheRespawnPointOfTheSceneItLeaves) {
  struct Case {
    const char* scene;
    int mission;
    const char* target;
  };
  const Case cases[] = {
      {"hub", -1, ""},         {"level_2", -1, "2"}, {"level_4", -1, "4"},    {"hive", -1, "Hive"},
      {"arcade", -1, "Arcade"}, {"level_1", 0, "Mission"}, {"level_2", 0, "2"},  // mission 0 is in level 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " mission " + std::to_string(c.mission));
    ResetProcessState();
    // A value no scene produces, so the empty result for the hub proves that the point was cleared
    // and not just left unset.
    HubManager::respawnPoint = "stale";
    Play(c.scene);
    // Set after Play, so it affects GoToHub alone. With mission 0, which is in level 1, leaving
    // level_1 gives "Mission", but leaving level_2 still gives "2".
    MissionManager::currentMission = c.mission;
    GameManager::instance->GoToHub();
    EXPECT_EQ(HubManager::respawnPoint, c.target);
    EXPECT_TRUE(LevelLoader::isLoading);
    Seconds(1.7f);
    EXPECT_EQ(rt->sceneName(), "hub");
  }
}

TEST_F(GameManagerTest, SceneChangesAreRefusedWhileLoading) {
  GameManager& gm = Play("level_2");
  gm.GoToHub();
  // A marker: a second GoToHub that was not refused would overwrite it with "2".
  HubManager::respawnPoint = "kept";
  gm.GoToHub();
  gm.RestartLevel();
  EXPECT_EQ(HubManager::respawnPoint, "kept");
  EXPECT_FALSE(GameManager::levelRestarted);
}

TEST_F(GameManagerTest, RestartReloadsTheSceneAndMarksIt) {
  GameManager& gm = Play("level_3");
  eng::Object* before = Path("GameManager");
  gm.RestartLevel();
  EXPECT_TRUE(GameManager::levelRestarted);
  Seconds(1.7f);
  EXPECT_EQ(rt->sceneName(), "level_3");
  // The scene name is the same before and after, so a different manager object is the proof of a
  // real reload. The old pointer is compared but not dereferenced.
  EXPECT_NE(Path("GameManager"), before);

  // In the hub the respawn point is cleared too.
  ResetProcessState();
  HubManager::respawnPoint = "3";
  Play("hub");
  GameManager::instance->RestartLevel();
  // Read before another frame runs, so the clearing belongs to the RestartLevel call itself.
  EXPECT_EQ(HubManager::respawnPoint, "");
}

TEST_F(GameManagerTest, RespawnAtCheckpointOnlyInTheHiveWithItsManager) {
  Play("level_1");
  GameManager::instance->RespawnAtCheckpoint();
  EXPECT_FALSE(LevelLoader::isLoading);

  ResetProcessState();
  Scene("hive", R"({"name": "Hive", "components": [{"type": "HiveManager", "currentCheckpoint": 3}]})");
  Play("hive");
  // The checkpoint and the time are copied into statics, because the reload replaces the
  // HiveManager and TimerManager that hold them now. No frame runs in between, so the time
  // compares exactly.
  TimerManager::instance->timer = 42.5f;
  GameManager::instance->RespawnAtCheckpoint();
  EXPECT_EQ(HiveManager::targetRespawnCheckpoint, 3);
  EXPECT_EQ(TimerManager::respawnCheckpointTime, 42.5f);
  EXPECT_TRUE(LevelLoader::isLoading);
}

TEST_F(GameManagerTest, TheLevelNumberIsTheSceneNamesLastDigit) {
  const std::pair<const char*, int> cases[] = {
      {"level_1", 1}, {"level_3", 3}, {"level_4", 4}, {"hub", 0}, {"hive", 0},
      {"arcade", 0},  {"credits", 0}, {"", 0},        {"x9", 9},
  };
  for (auto [name, n] : cases) {
    // The number is taken from this static alone, so no scene has to be started. The empty name
    // must give 0 instead of reading a last character, and "x9" shows that the text before the
    // digit does not matter.
    GameManager::currentLevel = name;
    EXPECT_EQ(GameManager::GetLevelSuffix(), n) << name;
  }
}

TEST_F(GameManagerTest, PerLevelCountsOutsideTheLevelsAreZero) {
  SaveGame& slot = SaveManager::GetCurrentSave();
  // Every flag is set, so a count of 0 further down can only mean that nothing was counted, not
  // that the wrong bears were looked at. In level_2 the same flags give 8.
  for (std::size_t i = 0; i < slot.savedBears.size(); ++i) slot.savedBears[i] = true;
  GameManager::currentLevel = "level_2";
  EXPECT_EQ(GameManager::GetSavedBearCountInCurrentLevel(), 8);
  for (const char* name : {"hub", "hive", "arcade", "credits"}) {
    GameManager::currentLevel = name;
    EXPECT_EQ(GameManager::GetSavedBearCountInCurrentLevel(), 0) << name;
  }
}

TEST_F(GameManagerTest, TheFrameRateMeterSettlesOnTheTrueRate) {
  GameManager& gm = Play("level_1");
  Seconds(3);
  EXPECT_EQ(gm.fps, 60);
  EXPECT_EQ(gm.fpsDisplay->text, "60 FPS");
  Seconds(5);
  EXPECT_EQ(gm.fps, 60);

  // Game time drives the samples: while paused the meter holds.
  Frames(120, 1.0f / 30.0f);
  // The slower stretch is 120 frames of 1/30 s, 4 s of game time, enough for the meter to leave 60
  // behind.
  EXPECT_NEAR(gm.fps, 30, 1);
  gm.Pause();
  // Frames at the 60 rate, but with time stopped. A meter driven by real frames would climb back
  // towards 60; this one must stay near 30.
  Frames(120, 1.0f / 60.0f);
  EXPECT_NEAR(gm.fps, 30, 1);
}

TEST_F(GameManagerTest, AHitReturnsToTheMixThatFitsTheCamera) {
  GameManager& gm = Play("level_1");
  for (bool underwater : {false, true}) {
    SCOPED_TRACE(underwater);
    // The free camera reports every frame whether it is in the player's water.
    PlayerController::waterBounds = underwater ? eng::Bounds(eng::Vec3(0.0f), eng::Vec3(1000.0f)) : eng::Bounds();
    // Kept in step with the bounds set above. If they disagreed, the camera's next report would
    // switch the filter back and the mix after the hit would be the wrong one.
    gm.ShowWaterFilter(underwater);
    gm.StartRoutine("DamageSFX");
    // The hit muffles the sound at once in both states; the difference shows in where the mix goes
    // afterwards.
    EXPECT_EQ(Mix(), "Underwater");
    Seconds(0.3f);
    // The name is already that of the target although the blend has just begun, which is why the
    // transition is checked separately.
    EXPECT_EQ(Mix(), underwater ? "Underwater" : "Normal");
    // The way back takes three seconds.
    EXPECT_TRUE(eng::Audio::mixer()->inTransition());
    Seconds(3.1f);
    EXPECT_FALSE(eng::Audio::mixer()->inTransition());
  }
  // The filter follows the camera; a repeated state changes nothing.
  EXPECT_TRUE(Active("GameManager/Canvas/Underwater Filter"));
  gm.ShowWaterFilter(false);
  EXPECT_FALSE(Active("GameManager/Canvas/Underwater Filter"));
  EXPECT_EQ(Mix(), "Normal");
}

TEST_F(GameManagerTest, TheBossBannerShowsAfterItsDelayForThreeAndAHalfSeconds) {
  GameManager& gm = Play("level_1");
  gm.ShowBossName("boss_guardian", 1);
  EXPECT_EQ(Path("GameManager/Canvas/Boss Text/Name")->GetComponent<eng::Text>()->text,
            LanguageManager::GetText("boss_guardian"));
  EXPECT_NE(LanguageManager::GetText("boss_guardian"), "boss_guardian") << "the banner shows the name, not its key";
  // The name is filled in immediately, while the banner object stays hidden until the delay of 1 s
  // has passed.
  EXPECT_FALSE(Active("GameManager/Canvas/Boss Text"));
  Seconds(1.1f);
  EXPECT_TRUE(Active("GameManager/Canvas/Boss Text"));
  gm.Pause();  // the waits count game time
  // Longer than the banner's whole showing time. It is still up afterwards, so the paused seconds
  // were not counted.
  Seconds(5);
  EXPECT_TRUE(Active("GameManager/Canvas/Boss Text"));
  gm.Pause();
  // Game time is now 1.1 + 3.5 = 4.6 s, just past the 1 s delay plus 3.5 s of showing.
  Seconds(3.5f);
  EXPECT_FALSE(Active("GameManager/Canvas/Boss Text"));
}

TEST_F(GameManagerTest, TheHubSwapsThePauseMenusHubButtonAndLevelsKeepIt) {
  Play("level_1");
  EXPECT_FALSE(GameManager::instance->pauseMenu->_hubButtonGoesToTitleScreen);
  ResetProcessState();
  Play("hub");
  EXPECT_TRUE(GameManager::instance->pauseMenu->_hubButtonGoesToTitleScreen);
}

TEST_F(GameManagerTest, TheRestartButtonIsBarredOnTheLastMissionLife) {
  for (int lives : {1, 2}) {
    SCOPED_TRACE(lives);
    ResetProcessState();
    MissionManager::currentMission = 0;
    // The lives and the mission are set before Play so that they are in place when the pause menu
    // starts up. With 1 life the button is barred, with 2 it works.
    SaveManager::GetCurrentSave().missionLife = lives;
    Play("level_1");
    auto* restart = Path("GameManager/Canvas/Pause Menu/Main/Main Buttons/Restart")->GetComponent<eng::Button>();
    EXPECT_EQ(restart->interactable, lives > 1);
  }
}

TEST_F(GameManagerTest, ThePressThatOpensTheReviveScreenDoesNotCloseItTheNextOneDoes) {
  Scene("level_1", R"({"name": "Revive Button", "components": [{"type": "ReviveOnPress"}]})");
  GameManager& gm = Play("level_1");
  HealthManager::instance->Death();
  const long long f = rt->frameCount();
  std::string error;
  ASSERT_TRUE(rt->inputScript().Parse(
      "{\"frame\":" + std::to_string(f + 2) + ",\"button\":\"Jump\",\"down\":true}\n" +
      "{\"frame\":" + std::to_string(f + 3) + ",\"button\":\"Jump\",\"down\":false}\n" +
      "{\"frame\":" + std::to_string(f + 8) + ",\"button\":\"Jump\",\"down\":true}\n" +
      "{\"frame\":" + std::to_string(f + 9) + ",\"button\":\"Jump\",\"down\":false}\n", error)) << error;
  Frames(3);
  ASSERT_FALSE(HealthManager::IsPlayerDead());
  EXPECT_TRUE(gm.reviveScreen);
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  // Seven frames in all, still short of the second press, so the screen has to hold. The next
  // three frames take that press in.
  Frames(4);
  EXPECT_TRUE(gm.reviveScreen);
  Frames(3);
  EXPECT_FALSE(gm.reviveScreen);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  // Later presses leave the time scale alone.
  eng::Time::setTimeScale(0.5f);
  Frames(1);
  EXPECT_EQ(eng::Time::timeScale(), 0.5f);
}

TEST(GameManagerRunner, AScriptedPausePressShowsTheGamePausedInTheDump) {
  TempDir dir;
  dir.Write("input.jsonl",
            "// after the fade-in has given pausing back\n"
            "{\"frame\":120,\"button\":\"Pause\",\"down\":true}\n"
            "{\"frame\":121,\"button\":\"Pause\",\"down\":false}\n");
  // Runs the built program itself, so the script, the command line and the dump are tested
  // together. The press at frame 120 leaves time for the pause to settle before the run ends at
  // 150.
  const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene level_1 --frames 150 --data-dir " +
                          dir.str() + "/data --input " + dir.str() + "/input.jsonl --dump " + dir.str() +
                          "/dump.json 2>/dev/null";
  const auto r = RunCommand(cmd);
  // Checked before the dump is read, since a failed run may leave no file to parse.
  ASSERT_EQ(r.code, 0);
  const auto dump = nlohmann::json::parse(dir.Read("dump.json"));
  EXPECT_EQ(dump["statics"]["GameManager"]["pause"], true);
  EXPECT_EQ(dump["statics"]["Time"]["timeScale"], 0.0);
  EXPECT_EQ(dump["statics"]["GameManager"]["currentLevel"], "level_1");

  // Without the press the game runs on.
  dir.Write("input.jsonl", "");
  // The same command reads the emptied script and writes over the first dump, so the dump has to
  // be read again for the comparison.
  ASSERT_EQ(RunCommand(cmd).code, 0);
  const auto plain = nlohmann::json::parse(dir.Read("dump.json"));
  EXPECT_EQ(plain["statics"]["GameManager"]["pause"], false);
  EXPECT_EQ(plain["statics"]["Time"]["timeScale"], 1.0);
}

TEST(GameManagerOrder, TheInputFacadePollsBeforeTheGameManagerWhichStepsBeforeTheSettings) {
  const auto order = [](const char* type) { return eng::TypeRegistry::Get().Find(type)->order; };
  // Lower orders step first. Polled after the game manager, a press would be seen one frame late.
  EXPECT_LT(order("TWKInput"), order("GameManager"));
  EXPECT_LT(order("GameManager"), order("SettingsManager"));
}
