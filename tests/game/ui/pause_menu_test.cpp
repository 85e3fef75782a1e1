// The pause menu over the real game-manager template: its progress table, its fades on unscaled
// time, its dialogs, and driving it with the keyboard alone.
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/platform/system.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/core/game_scene.h"
#include "game/core/language_manager.h"
#include "game/progression/hub_manager.h"
#include "game/ui/pause_menu_manager.h"

#include <string>

namespace {

// Drives the pause menu through GameManager and simulated keys, then reads its labels, its active
// pages and its opacity. Progress tests fill the current save before playing a scene, since the
// page is built from the save, the scene's name and its coins. Navigation tests need a few frames
// after a pause before the selection can be read. Scenes, preferences and the save are prepared
// before Play, and the menu is reached through the GameManager that Play starts.
class PauseMenuTest : public twk::test::GameSceneTest {
 protected:
  // Labels are compared as English text, so the language is reset before each test and again after
  // it.
  void SetUp() override {
    GameSceneTest::SetUp();
    LanguageManager::Reset();
    Scene("hub");
  }
  void TearDown() override {
    LanguageManager::Reset();
    GameSceneTest::TearDown();
  }

  // A gameplay scene whose coin manager holds `coins` coins.
  void SceneWithCoins(const std::string& name, int coins) {
    // Builds the coin list with a comma before each entry but the first. For 0 coins the list
    // stays empty, which is still valid JSON and gives a coin manager without coins.
    std::string children;
    for (int i = 0; i < coins; ++i) children += std::string(i ? "," : "") + R"({"name": "Coin"})";
    // Writes the whole scene out, so whatever a gameplay scene needs has to be listed here, from
    // the input and event system to the player and the health and timer managers.
    assets.Write("scenes/" + name + ".json", R"({"objects": [
      {"name": "Input", "components": [{"type": "TWKInput"}]},
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"template": "GameManager"}, {"template": "Camera Rig"},
      {"name": "Cinematic Manager", "components": [{"type": "CinematicManager"}]},
      {"name": "Player", "components": [{"type": "PlayerController"}]},
      {"name": "Managers", "components": [{"type": "HealthManager"}, {"type": "TimerManager"}]},
      {"name": "Coins", "components": [{"type": "CoinsManager"}], "children": [)" + children + "]}]}");
  }
  // Valid only while a GameManager is alive, so after Play.
  PauseMenuManager& Menu() { return *GameManager::instance->pauseMenu; }
  std::string Label(const std::string& below) const {
    eng::Object* o = Path("GameManager/Canvas/Pause Menu/Main/" + below);
    auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  // The fades change this one group's alpha, so it stands for the opacity of the whole menu.
  float Alpha() { return Path("GameManager/Canvas/Pause Menu")->GetComponent<eng::CanvasGroup>()->alpha; }
  // Hands out the current save itself and not a copy, so a change made through it before Play is
  // what the menu reads.
  static SaveGame& Save() { return SaveManager::GetCurrentSave(); }
};

}  // namespace

TEST_F(PauseMenuTest, ALevelWithEveryBearNoGoldAndHalfItsCoinsReadsSeventyPercent) {
  SceneWithCoins("level_2", 10);
  // Called for its effect: the first read may set up the record, and that has to happen before the
  // entries are filled in.
  Save();
  // Bears are stored for the whole game in runs of eight per level, so level_2 owns entries 8 to
  // 15.
  for (int i = 8; i < 16; ++i) Save().savedBears[static_cast<std::size_t>(i)] = true;
  // Coins are kept as one character each, with a 1 for a coin that was found. Index 1 belongs to
  // level_2, and five of its ten characters are 1.
  Save().levelCoins[1] = "1111100000";
  GameManager& gm = Play("level_2");
  gm.Pause();
  EXPECT_EQ(Label("Progress/Bears/Count"), "8/8");
  EXPECT_EQ(Label("Progress/Gold/Count"), "0/8");
  EXPECT_EQ(Label("Progress/Coins/Count"), "5/10");
  EXPECT_TRUE(Active("GameManager/Canvas/Pause Menu/Main/Progress/Gold"));
  EXPECT_TRUE(Active("GameManager/Canvas/Pause Menu/Main/Progress/Progress Slider"));
  // The shares are not counted equally. Full bears, no gold and half the coins would average 50%,
  // yet the bar has to read 70%.
  EXPECT_EQ(Label("Progress/Progress Slider/Label"), "Progress: 70%");
}

TEST_F(PauseMenuTest, ScenesWithoutALevelRowOrWithoutCoinsShowOnlyWhatTheyHave) {
  // A null progress text goes with a hidden bar, and its label is then not compared.
  struct Row {
    const char* scene;
    int coins;
    bool finalBoss;
    const char* bears;
    bool gold, coinCounter, bar;
    const char* progress;
  } rows[] = {
      // The arcade reads 0/0 without bar or counters.
      {"arcade", 0, false, "0/0", false, false, false, nullptr},
      // The hive after the final boss with no coin found: 80 %, no gold counter.
      {"hive", 4, true, "1/1", false, true, true, "Progress: 80%"},
      // A level without coins drops the coin term instead of dividing by zero.
      {"level_3", 0, false, "0/8", true, false, true, "Progress: 0%"},
      // The credits have no level number: the whole game's bears, like the hub.
      {"credits", 0, false, "2/32", true, false, true, "Progress: 5%"},
      {"hub", 0, false, "2/32", true, false, true, "Progress: 5%"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.scene);
    ResetProcessState();
    SceneWithCoins(r.scene, r.coins);
    // One bear from the first level and one from the second. Level_3 therefore reads 0/8, while
    // the hub and the credits count both as 2/32. The hive shows 1/1 because of the final boss and
    // not because of these two.
    Save().savedBears[0] = Save().savedBears[9] = true;
    Save().finalBoss = r.finalBoss;
    GameManager& gm = Play(r.scene);
    gm.Pause();
    EXPECT_EQ(Label("Progress/Bears/Count"), r.bears);
    EXPECT_EQ(Active("GameManager/Canvas/Pause Menu/Main/Progress/Gold"), r.gold);
    EXPECT_EQ(Active("GameManager/Canvas/Pause Menu/Main/Progress/Coins"), r.coinCounter);
    EXPECT_EQ(Active("GameManager/Canvas/Pause Menu/Main/Progress/Progress Slider"), r.bar);
    if (r.progress) {
      EXPECT_EQ(Label("Progress/Progress Slider/Label"), r.progress);
    }
    rt.reset();
  }
}

TEST_F(PauseMenuTest, FadesTakeAQuarterSecondOfRealTimeAndNeverStopHalfFaded) {
  GameManager& gm = Play("level_1");
  eng::Object* menu = Path("GameManager/Canvas/Pause Menu");
  EXPECT_EQ(Alpha(), 0.0f);
  gm.Pause();
  // Eight frames are about half of the quarter second, so alpha should be near 0.53. The wide
  // bounds leave room for a frame more or less.
  Frames(8, kDt);  // 0.133 s, while the game's time stands still
  EXPECT_GT(Alpha(), 0.4f);
  EXPECT_LT(Alpha(), 0.7f);
  // Sixteen frames make 0.267 s, just past the end of the fade.
  Frames(8, kDt);
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_FALSE(Menu()._isFading);

  // Quick pause and resume, over and over: each call takes over from the last fade.
  for (int i = 0; i < 7; ++i) {
    // Each call flips the pause. The menu starts open, so seven calls, an odd number, leave it
    // closed.
    gm.Pause();
    // Waits two, three or four frames, at most 0.067 s, so every new call arrives while the
    // previous fade is still running.
    Frames(2 + i % 3, kDt);
  }
  ASSERT_FALSE(GameManager::pause);
  // Twenty frames are 0.33 s, more than a full fade. The alpha has to reach exactly 0, and the
  // menu object has to be switched off afterwards.
  Frames(20, kDt);
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(menu->activeSelf());
  // Opens the menu once more, since an interrupted fade could also leave it unable to come back.
  gm.Pause();
  Frames(20, kDt);
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_TRUE(menu->activeInHierarchy());
  EXPECT_TRUE(Active("GameManager/Canvas/Pause Menu/Main"));
}

TEST_F(PauseMenuTest, TheKeyboardAloneWalksTheMainPageAndTheRestartDialog) {
  Play("level_1");
  TapKey("Escape");
  ASSERT_TRUE(GameManager::pause);
  // The selection settles a little after the pause, so it is read two frames later.
  Frames(2, kDt);
  EXPECT_EQ(SelectedName(), "Resume");
  TapKey("Down");
  EXPECT_EQ(SelectedName(), "Restart");
  TapKey("Enter");
  EXPECT_TRUE(Active("GameManager/Canvas/Pause Menu/Restart Dialog"));
  EXPECT_FALSE(Active("GameManager/Canvas/Pause Menu/Main"));
  // The dialog opens on Cancel, so a second Enter would not restart the level.
  EXPECT_EQ(SelectedName(), "Cancel");
  // Cancel closes the dialog and shows the main page; a second cancel resumes.
  TapKey("Escape");
  EXPECT_FALSE(Active("GameManager/Canvas/Pause Menu/Restart Dialog"));
  EXPECT_TRUE(Active("GameManager/Canvas/Pause Menu/Main"));
  EXPECT_TRUE(GameManager::pause);
  TapKey("Escape");
  EXPECT_FALSE(GameManager::pause);
  // Pausing stops the game's time, and resuming has to bring the scale back to 1.
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);

  // Confirming the dialog restarts the level.
  TapKey("Escape");
  Frames(2, kDt);
  TapKey("Down");
  TapKey("Enter");
  EXPECT_EQ(SelectedName(), "Cancel");
  // Confirm lies to the left of Cancel, so a restart takes one deliberate step.
  TapKey("Left");
  EXPECT_EQ(SelectedName(), "Confirm");
  TapKey("Enter");
  // Only the start of the loading is checked. The level is not played again here.
  EXPECT_TRUE(LevelLoader::isLoading);
  EXPECT_TRUE(GameManager::levelRestarted);
}

TEST_F(PauseMenuTest, FastRestartRestartsAtOnceButNeverFromClosingTheDialogsOnAPause) {
  // Stored before Play, because the switch is applied while the scene starts.
  eng::Prefs::SetInt("speedrunMode", 1);
  GameManager& gm = Play("level_1");
  ASSERT_TRUE(GameManager::fastRestart);
  gm.Pause();  // closes every dialog on the way in
  Frames(3, kDt);
  // With fast restarts on, a request to show the dialog restarts at once, but a request to hide it
  // must do nothing. Otherwise every pause would reload the level.
  EXPECT_FALSE(LevelLoader::isLoading);
  EXPECT_TRUE(GameManager::pause);
  // The same request that normally opens the dialog now starts the loading and leaves the dialog
  // closed.
  Menu().ShowRestartDialog(true);
  EXPECT_FALSE(Active("GameManager/Canvas/Pause Menu/Restart Dialog"));
  EXPECT_TRUE(LevelLoader::isLoading);
}

TEST_F(PauseMenuTest, PausingInTheArcadeNeitherResumesNorLeavesTheHall) {
  // The scene needs an ArcadeManager, so that the arcade's own handling is there when the pause
  // arrives.
  Scene("arcade", R"({"name": "Arcade", "components": [{"type": "ArcadeManager"}]})");
  GameManager& gm = Play("arcade");
  gm.Pause();
  Frames(3, kDt);
  EXPECT_TRUE(GameManager::pause);
  EXPECT_TRUE(Active("GameManager/Canvas/Pause Menu/Main"));
  // Its hub button leads straight out instead of asking.
  Menu().ShowHubDialog(true);
  EXPECT_FALSE(GameManager::pause);
  EXPECT_FALSE(Active("GameManager/Canvas/Pause Menu/Hub Dialog"));
}

TEST_F(PauseMenuTest, InTheHubAndTheCreditsTheHubButtonAsksToReturnToTheTitle) {
  for (const char* scene : {"hub", "credits"}) {
    SCOPED_TRACE(scene);
    ResetProcessState();
    Scene(scene);
    GameManager& gm = Play(scene);
    gm.Pause();
    Frames(2, kDt);
    EXPECT_EQ(Label("Main Buttons/Hub/Text"), "Return to title");
    // Goes through the button's own handler, so the test also covers what the button is wired to
    // in this scene.
    Path("GameManager/Canvas/Pause Menu/Main/Main Buttons/Hub")->GetComponent<eng::Button>()->onClick.Invoke();
    EXPECT_TRUE(Active("GameManager/Canvas/Pause Menu/Title Screen Dialog"));
    EXPECT_FALSE(Active("GameManager/Canvas/Pause Menu/Hub Dialog"));
    EXPECT_EQ(SelectedName(), "Cancel");
    Path("GameManager/Canvas/Pause Menu/Title Screen Dialog/Window/Confirm")->GetComponent<eng::Button>()->onClick.Invoke();
    // Leaves time for the load to finish before the scene's name is read.
    Seconds(3);
    EXPECT_EQ(rt->sceneName(), "save_select");
    rt.reset();
  }
}

TEST_F(PauseMenuTest, TheRateButtonWaitsForTwoFreedBearsAndTheLinesNameTheBuild) {
  // One bear and two bears are the two sides of the limit: hidden at one, shown at two.
  for (int freed : {1, 2}) {
    SCOPED_TRACE(freed);
    ResetProcessState();
    Save();
    for (int i = 0; i < freed; ++i) Save().savedBears[static_cast<std::size_t>(i)] = true;
    Play("level_1").Pause();
    EXPECT_EQ(Active("GameManager/Canvas/Pause Menu/Main/Side Buttons/Rate"), freed >= 2);
    EXPECT_EQ(Label("Version"), "Tumblewick - Version " + eng::System::AppVersion());
    // The test platform reports "none" for both names. Only this part of the line is compared, so
    // the text before it is free to vary.
    EXPECT_NE(Label("Device").find(" running none on none"), std::string::npos) << Label("Device");
    rt.reset();
  }
}
