// The doors between the hub and the hall: parking the bear, the panels, cancel, the departure
// and its scene change, the banked coins and the achievement; the pause menu's hub button here.
#include "arcade_scene.h"
#include "engine/render/particles.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/games_service_manager.h"
#include "game/core/music_manager.h"
#include "game/ui/pause_menu_manager.h"
#include "game/ui/ui_nav_manager.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using eng::Vec3;
using twk::test::ArcadeSceneTest;

// Stands in for the games service and keeps the last percentage reported under each id, so a test
// can ask whether an achievement was reported at all.
class RecordingGames : public GamesServiceManager {
 public:
  std::map<std::string, double> achievements;
  void ReportAchievement(const std::string& id, double percent) override { achievements[id] = percent; }
};

class ArcadeEntranceTest : public ArcadeSceneTest {
 protected:
  // Press and release each get a frame of their own, so the game sees a whole key stroke and a
  // later call counts as a new one.
  void Cancel() {
    QueueKey("Escape", true);
    Frames(1, kDt);
    QueueKey("Escape", false);
    Frames(1, kDt);
  }
  // The bear walks into the exit's trigger.
  void StepOnExit() {
    // The bear is set 0.9 above the exit's origin, and the 0.3 s let physics report the overlap
    // and the door react before the caller looks.
    Bear().TeleportPlayer(Path("Exit")->transform().position() + Vec3(0, 0.9f, 0));
    Seconds(0.3f);
  }
  bool HudShown() const { return Active("GameManager/Canvas/Player UI"); }
};

}  // namespace

// Parking takes three things from the player: the bear's physics, the HUD and the freedom to move
// on without answering the panel. Cancel has to return them together, even from the second panel.
TEST_F(ArcadeEntranceTest, SteppingOnTheExitParksTheBearAndCancelGivesBackAllThree) {
  PlayArcade();
  StepOnExit();
  ArcadeEntrance& exit = Exit();
  ASSERT_TRUE(exit.playerIn);
  EXPECT_FALSE(Bear().isActive) << "physics off";
  EXPECT_FALSE(HudShown());
  // The comparison is exact because the bear is put on the target rather than walked there, and
  // with its physics off it does not sink or drift.
  EXPECT_EQ(Bear().transform().position(), Path("Exit/Player Target")->transform().position());
  EXPECT_TRUE(Active("Arcade UI/Hub"));
  EXPECT_FALSE(Active("Arcade UI/Go back"));
  EXPECT_EQ(GameManager::GetNavManager()->selectedObject.get(), Path("Arcade UI/Hub/Go"));

  // Confirm shows the coins to bank, plain and doubled; cancel closes both panels.
  Coins()._currentCoinCount = 12;
  // The call swaps the panels and fills in both texts at once, with no frame in between, so the
  // count must be set before it: 12 gives x12 and x24.
  ArcadeManager::instance->OpenConfirm();
  EXPECT_FALSE(Active("Arcade UI/Hub"));
  EXPECT_TRUE(Active("Arcade UI/Go back"));
  EXPECT_EQ(On<eng::Text>("Arcade UI/Go back/Coins UI/Text").text, "x12");
  EXPECT_EQ(On<eng::Text>("Arcade UI/Go back/Coins UI x2/Text").text, "x24");
  Cancel();
  EXPECT_FALSE(exit.playerIn);
  EXPECT_TRUE(Bear().isActive);
  EXPECT_TRUE(HudShown());
  EXPECT_FALSE(Active("Arcade UI/Hub"));
  EXPECT_FALSE(Active("Arcade UI/Go back")) << "the confirm panel does not stay live";

  // The parking spot lies outside the trigger: the bear walks off without the panel reopening.
  Seconds(0.5f);
  // The bear's physics has been running again for half a second, so an overlap with the trigger
  // would have parked it anew by now.
  EXPECT_FALSE(exit.playerIn);
}

// The waits add up to the 3 s of the departure: 1 + 1.8 = 2.8 s is still too early, and 0.2 s more
// reaches it, with the two frames spent in Cancel on top.
TEST_F(ArcadeEntranceTest, GoPlaysTheDepartureLoadsTheHubAt3sAndBanksTheCoins) {
  PlayArcade();
  StepOnExit();
  Coins()._currentCoinCount = 7;
  SaveManager::GetCurrentSave().coins = 100;
  ArcadeEntrance& exit = Exit();
  exit.StartArcade();
  EXPECT_FALSE(Active("Arcade UI/Hub"));
  EXPECT_FALSE(Active("Arcade UI/Go back"));
  const Cinematic* shot = CinematicManager::instance->CurrentShot();
  ASSERT_NE(shot, nullptr);
  // At 10 s the shot outlasts the 3 s wait, so the camera is still held when the scene change
  // begins.
  EXPECT_FLOAT_EQ(shot->duration, 10);
  EXPECT_EQ(shot->cameraMode, CameraMode::Wait);
  EXPECT_EQ(shot->position, Path("Exit/Camera Pos")->transform().position());
  EXPECT_FLOAT_EQ(MusicManager::Instance()->_fadeDuration, 1);
  // The two particle systems are found by index, so the order of the children under "Exit" in the
  // scene matters.
  EXPECT_TRUE(Path("Exit")->child(4)->GetComponent<eng::ParticleSystem>()->isPlaying());
  EXPECT_TRUE(Path("Exit")->child(5)->GetComponent<eng::ParticleSystem>()->isPlaying());

  // Starting ignores cancel and the trigger.
  Seconds(1);
  Cancel();
  EXPECT_TRUE(exit.playerIn);
  EXPECT_FALSE(Bear().isActive);
  Seconds(1.8f);
  EXPECT_FALSE(LevelLoader::isLoading) << "not before 3 s";
  Seconds(0.2f);
  EXPECT_TRUE(LevelLoader::isLoading);
  // The loader leaves the name of the point behind for the hub, where it matches the child
  // "Arcade" of "Respawn Points".
  EXPECT_EQ(HubManager::respawnPoint, "Arcade");
  // The 7 coins are added to the 100 as soon as loading begins, while the hall is still the scene.
  EXPECT_EQ(SaveManager::GetCurrentSave().coins, 107) << "banked by the loader";
  Seconds(2.5f);
  // From here on Bear() and Path() find the hub's objects, not the hall's.
  EXPECT_EQ(rt->sceneName(), "hub");
  const Vec3 bear = Bear().transform().position();
  const Vec3 point = Path("Respawn Points/Arcade")->transform().position();
  EXPECT_NEAR(bear.x, point.x, 0.1f);
  EXPECT_NEAR(bear.z, point.z, 0.1f);
}

TEST_F(ArcadeEntranceTest, LeavingWith500CoinsUnlocksTheArcadeAchievement) {
  struct Case {
    int coins;
    bool unlocked;
  };
  // The cases lie on either side of the limit: 499 must report nothing and 500 must report.
  for (const Case c : {Case{499, false}, Case{500, true}}) {
    PlayArcade();
    auto* games = Path("Input")->AddComponent<RecordingGames>();
    // The recorder takes the place of the shared instance, so the report made by LoadLevel lands
    // in its map. LoadLevel is called directly, which spares the 3 s of the departure.
    GamesServiceManager::instance = games;
    GamesServiceManager::isLogged = true;
    Coins()._currentCoinCount = c.coins;
    Exit().LoadLevel();
    EXPECT_EQ(games->achievements.count(GamesServiceManager::achievementArcadeCoins), c.unlocked ? 1u : 0u) << c.coins;
    // The recorder is a component in this runtime, so its map has to be read before this line.
    // Starting over gives the second case a fresh hall and fresh shared state.
    rt.reset();
    ResetProcessState();
  }
}

TEST_F(ArcadeEntranceTest, TheDoubledChoiceLeavesAtOnceAndBanksTwice) {
  PlayArcade();
  StepOnExit();
  Coins()._currentCoinCount = 9;
  SaveManager::GetCurrentSave().coins = 0;
  ArcadeManager::instance->OpenConfirm();
  // The reward does two things at once: it marks the coins as doubled and starts the departure, so
  // nobody has to press Go. The 9 coins then arrive as 18 in a slot emptied beforehand.
  AdsManager::instance->ShowRewardedAd("doubleCoinsArcade");
  EXPECT_TRUE(AdsManager::coinsDoubled);
  EXPECT_TRUE(Exit().starting);
  // A little over the 3 s departure, enough for the loader to have banked the coins.
  Seconds(3.2f);
  EXPECT_EQ(SaveManager::GetCurrentSave().coins, 18);
}

TEST_F(ArcadeEntranceTest, ThePauseMenusHubButtonResumesAtTheExitPointWithEveryGameReset) {
  PlayArcade();
  Circle().StartGame();
  Race().WaypointTriggered();
  // A third part takes the difficulty from 30 to 45, so that finding 30 again later proves a
  // reset.
  Parkour().GenerateNextPart();
  Bear().TeleportPlayer(Vec3(-18, 1, 6));
  Seconds(0.5f);
  GameManager::instance->Pause();
  ASSERT_TRUE(GameManager::pause);
  // The dialog's answer resumes the game and resets all three games within the call, which is why
  // these checks need no frame.
  eng::World().FindObjectOfType<PauseMenuManager>()->ShowHubDialog(true);
  EXPECT_FALSE(GameManager::pause) << "resumed";
  EXPECT_FALSE(Circle().gameStarted);
  EXPECT_FALSE(Race().raceStarted);
  EXPECT_EQ(Parkour().difficulty, 30);
  Seconds(0.3f);
  const Vec3 bear = Bear().transform().position();
  EXPECT_NEAR(bear.x, 0, 0.05f);
  EXPECT_NEAR(bear.z, -17, 0.05f);
  // The height has a wider tolerance than the other axes because the bear may still be settling on
  // the ground.
  EXPECT_NEAR(bear.y, 1, 0.3f);
  EXPECT_FALSE(Exit().playerIn) << "the exit point lies outside the exit";
}

TEST_F(ArcadeEntranceTest, TheHubsArcadeDoorOpensItsPanelAndGoLoadsTheHall) {
  Play("hub");
  // Ends whatever shot is playing as the hub opens, so the door is tried in ordinary play.
  CinematicManager::instance->EndCinematic();
  Bear().TeleportPlayer(Path("Entrances/Arcade Entrance")->transform().position() + Vec3(0, 0.9f, 0));
  Seconds(0.3f);
  auto& door = On<ArcadeEntrance>("Entrances/Arcade Entrance");
  ASSERT_TRUE(door.playerIn);
  // The same class serves both directions, and this flag tells the hub's door from the hall's
  // exit.
  EXPECT_FALSE(door.isExit);
  EXPECT_TRUE(Active("Hub UI/Arcade"));
  EXPECT_FALSE(Bear().isActive);
  EXPECT_EQ(GameManager::GetNavManager()->selectedObject.get(), Path("Hub UI/Arcade/Go"));
  Cancel();
  EXPECT_FALSE(Active("Hub UI/Arcade"));
  EXPECT_TRUE(Bear().isActive);
  EXPECT_TRUE(HudShown());

  // Cancel has let the bear go, so it must be put on the door again to bring the panel back.
  Bear().TeleportPlayer(Path("Entrances/Arcade Entrance")->transform().position() + Vec3(0, 0.9f, 0));
  Seconds(0.3f);
  ASSERT_TRUE(door.playerIn);
  door.StartArcade();
  EXPECT_FALSE(Active("Hub UI/Arcade"));
  // Just past the 3 s departure; the 2.5 s after it cover the scene change itself.
  Seconds(3.1f);
  EXPECT_TRUE(LevelLoader::isLoading);
  Seconds(2.5f);
  EXPECT_EQ(rt->sceneName(), "arcade");
}
