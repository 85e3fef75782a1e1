// The title screen as shipped: the first launch's language choice, the wait for a first button,
// the slot summaries and stars, starting, deleting and speedrun-starting a slot.
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/platform/system.h"
#include "engine/render/components.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/cinematics/cinematic_trigger.h"
#include "game/core/game_scene.h"
#include "game/core/language_manager.h"
#include "game/core/timer_manager.h"
#include "game/cosmetics/bear_cosmetics.h"
#include "game/ui/main_menu_controller.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using twk::test::GameSceneTest;

// Runs the shipped title scene against saves held in memory and in a temporary data file. Slots
// are filled before the title loads, because its stars and bears are drawn from them. Key-driven
// tests then pass the logo with ToSlots, choose a slot and start, delete or cancel. Starting a
// slot leads to a small intro or hub scene, which shows where the title went. The current slot is
// shared state that the helpers change as they fill saves.
class TitleTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    // The title's own pictures are copied in, since the scene is the shipped one and not a reduced
    // copy.
    CopyShippedAssets({"Flags", "ui"});
    std::ifstream in(std::string(TWK_DEFAULT_ASSETS_DIR) + "/scenes/save_select.json");
    assets.Write("scenes/save_select.json", std::string(std::istreambuf_iterator<char>(in), {}));
    // An empty scene is enough here: the tests only check that a fresh slot arrives in the intro.
    assets.Write("scenes/intro.json", R"({"objects": []})");
    Scene("hub");
    LanguageManager::Reset();
    // The timer, its finished flag and the played cinematics are statics, so values from an
    // earlier test would otherwise reach this one.
    TimerManager::speedrunTimer = 0;
    TimerManager::speedrunFinished = false;
    CinematicTrigger::alreadyPlayed.clear();
    // Fixes the device's language, so that a first launch proposes the same one on every machine.
    setenv("LANGUAGE", "en", 1);
  }
  void TearDown() override {
    unsetenv("LANGUAGE");
    LanguageManager::Reset();
    GameSceneTest::TearDown();
  }

  // The title with the first launch behind it, unless `firstLaunch`.
  MainMenuController& Title(bool firstLaunch = false) {
    // Written before the load, because the title decides at its start between the language choice
    // and the logo. The reference returned below belongs to this load of the scene.
    if (!firstLaunch) eng::Prefs::SetInt("started", 1);
    Start(true);
    rt->LoadSceneNow("save_select");
    Frames(2, kDt);
    return *MainMenuController::Instance();
  }
  // Past the logo: a press once the title listens, then the slot menu's selection delay.
  void ToSlots() {
    // 0.3 s is past the quarter second in which presses are ignored. The 0.5 s afterwards covers
    // the 0.2 s delay before a slot is selected.
    Seconds(0.3f);
    TapKey("Space");
    Seconds(0.5f);
  }
  std::string Label(const std::string& path) const {
    eng::Object* o = Path(path);
    auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  // Slots are the letters A to C and stars count from 1. A lit star has an alpha of 1, an unlit
  // one 0.125.
  float StarAlpha(char slot, int star) const {
    auto* image = Path(std::string("Canvas/Save Menu/Save ") + slot + "/Star " + std::to_string(star))
                      ->GetComponent<eng::UIImage>();
    return image->color.a;
  }
  static SaveGame& Slot(int id) {
    SaveManager::GetCurrentSave();  // the first read may start the record afresh on slot A
    // Makes this slot the current one and leaves it so. A test that fills several slots ends on
    // the last it touched.
    SaveManager::SetCurrentSave(id);
    return SaveManager::GetCurrentSave();
  }
  // Fills bears and gold times from entry 0 upwards, so 12 bears read as 12/32 and 32 as the
  // complete list. A best time of 1 is low enough to count as gold.
  static SaveGame& UsedSlot(int id, int bears, int gold = 0) {
    SaveGame& s = Slot(id);
    s.emptySave = false;
    for (int i = 0; i < bears; ++i) s.savedBears[static_cast<std::size_t>(i)] = true;
    for (int i = 0; i < gold; ++i) s.bestTimes[static_cast<std::size_t>(i)] = 1;
    return s;
  }
};

int Lines(const std::string& s) {
  // Starts at 1 because the last line has no line break after it: "Save A\nEmpty" holds one break
  // and counts as two lines.
  int n = 1;
  for (char c : s) n += c == '\n';
  return n;
}

}  // namespace

TEST_F(TitleTest, AFirstLaunchProposesTheDeviceLanguageStoresItAndConfirmingStartsSlotAInTheIntro) {
  // Replaces the English from SetUp, and must come before the title loads and proposes a language.
  setenv("LANGUAGE", "fr", 1);
  Title(true);
  EXPECT_TRUE(Active("Canvas/Onboarding"));
  EXPECT_FALSE(Active("Canvas/Logo"));
  EXPECT_FALSE(Active("Canvas/Start"));
  // The proposal is stored right away, before the player has confirmed anything.
  EXPECT_EQ(eng::Prefs::GetString("lang"), "french");
  EXPECT_EQ(Label("Canvas/Onboarding/french/Language Name"), "Français");
  EXPECT_EQ(Label("Canvas/Onboarding/Confirm/Text"), "Commencer");

  Seconds(0.6f);
  EXPECT_EQ(SelectedName(), "Confirm");
  TapKey("Enter");
  // Confirming is what marks the first launch as done, so the next start goes to the logo.
  EXPECT_EQ(eng::Prefs::GetInt("started"), 1);
  EXPECT_TRUE(LevelLoader::isLoading);
  EXPECT_EQ(SaveManager::currentGame, 0);
  // The slot counts as used from the moment it is started, before the intro has even loaded.
  EXPECT_FALSE(SaveManager::GetCurrentSave().emptySave);
  Seconds(2.5f);
  EXPECT_EQ(rt->sceneName(), "intro");
}

TEST_F(TitleTest, ThePickedLanguageReplacesTheProposedOneAndRelabelsTheScreen) {
  Title(true);
  Seconds(0.6f);
  MainMenuController& menu = *MainMenuController::Instance();
  menu.OpenLanguageSelection();
  Frames(1, kDt);
  EXPECT_TRUE(Active("Canvas/Language Menu"));
  EXPECT_EQ(SelectedName(), "english");
  // Every native name is drawn from the list's own buttons.
  EXPECT_EQ(Label("Canvas/Language Menu/Buttons/russian/Language Name"), "русский");
  EXPECT_EQ(Label("Canvas/Language Menu/Buttons/greek/Language Name"), "Ελληνικά");

  Path("Canvas/Language Menu/Buttons/french")->GetComponent<eng::Button>()->onClick.Invoke();
  EXPECT_FALSE(Active("Canvas/Language Menu"));
  // The welcome page has one child per language and shows the chosen one, so the object's name
  // says which language is on display.
  EXPECT_TRUE(Active("Canvas/Onboarding/french"));
  EXPECT_EQ(eng::Prefs::GetString("lang"), "french");
  EXPECT_EQ(Label("Canvas/Version"), "Version " + eng::System::AppVersion());
  // The slot menu is not open at this point, so hidden pages have to be relabelled as well.
  EXPECT_EQ(Label("Canvas/Save Menu/Save B/Label"), "Partie B");
  EXPECT_EQ(Label("Canvas/Onboarding/Header"), "Bienvenue ! Est-ce bien ta langue ?");
}

TEST_F(TitleTest, APressInTheFirstQuarterSecondIsIgnoredAndTheLogoMovesOnlyOnce) {
  Title();
  EXPECT_TRUE(Active("Canvas/Start"));
  // With the two frames spent in Title this is about 0.13 s, still inside the ignored quarter
  // second. The further 0.2 s below takes the title past it.
  Seconds(0.1f);
  TapKey("Space");
  EXPECT_FALSE(Active("Canvas/Save Menu"));
  EXPECT_TRUE(Active("Canvas/Start"));

  Seconds(0.2f);
  TapKey("Space");
  EXPECT_TRUE(Active("Canvas/Save Menu"));
  EXPECT_FALSE(Active("Canvas/Start"));
  EXPECT_EQ(SelectedName(), "<none>");  // selected 0.2 s later
  Seconds(0.3f);
  EXPECT_EQ(SelectedName(), "Save A");

  // Gives the logo and the camera time to finish moving, so that their final places can be
  // compared.
  Seconds(2.5f);
  auto* logo = Path("Canvas/Logo")->GetComponent<eng::RectTransform>();
  EXPECT_EQ(logo->anchoredPosition, eng::Vec2(0.0f));
  EXPECT_FLOAT_EQ(logo->transform().localScale().x, 0.35f);
  const eng::Vec3 end = Path("Camera End")->transform().position();
  // Compared with a small tolerance, since the camera's position is the result of an animation in
  // floating point.
  EXPECT_LT(glm::distance(eng::Camera::main()->transform().position(), end), 1e-4f);
  // A second press does not replay the animation.
  TapKey("Space");
  // Half a second is long enough for a replayed animation to show the logo away from its place.
  Seconds(0.5f);
  EXPECT_EQ(logo->anchoredPosition, eng::Vec2(0.0f));
}

TEST_F(TitleTest, TheLoadDialogSummarisesASlotAgainstItsListLengths) {
  // The slot is filled before the title loads, and the reference is used up before that too.
  SaveGame& used = UsedSlot(1, 12);
  for (int i = 0; i < 4; ++i) used.stickers[static_cast<std::size_t>(i)] = true;
  used.coins = 345;
  MainMenuController& menu = Title();
  ToSlots();

  menu.SelectSave(0);
  const std::string empty = Label("Canvas/Load Dialog/Summary/Text");
  EXPECT_EQ(Lines(empty), 2);
  EXPECT_EQ(empty, "Save A\nEmpty");
  // The speedrun switch is offered only for an empty slot. The used slot B below has to hide it.
  EXPECT_TRUE(Active("Canvas/Load Dialog/Speedrun"));
  EXPECT_EQ(SelectedName(), "Load");
  menu.CloseLoadWindow();
  EXPECT_FALSE(Active("Canvas/Load Dialog"));

  menu.SelectSave(1);
  EXPECT_EQ(Label("Canvas/Load Dialog/Summary/Text"), "Save B\n12/32 bears freed\n4/15 Stickers found\n345 coins");
  EXPECT_FALSE(Active("Canvas/Load Dialog/Speedrun"));
  // Cancel closes the dialog and goes back to the slot.
  TapKey("Escape");
  EXPECT_FALSE(Active("Canvas/Load Dialog"));
}

TEST_F(TitleTest, ChoosingASlotClearsTheHubRespawnPointAndThePlayedCinematicsEvenWhenCancelled) {
  MainMenuController& menu = Title();
  // Both values are planted after the title has loaded, so it must be the choice of a slot that
  // clears them. Closing the dialog does not bring them back.
  HubManager::respawnPoint = "Level 2 Door";
  CinematicTrigger::alreadyPlayed = {"hub_intro"};
  menu.SelectSave(2);
  menu.CloseLoadWindow();
  EXPECT_TRUE(HubManager::respawnPoint.empty());
  EXPECT_TRUE(CinematicTrigger::alreadyPlayed.empty());
}

TEST_F(TitleTest, StarsShowTheFinalBossAllBearsAndAllGoldBears) {
  UsedSlot(0, 32, 10);            // every bear, not every gold
  UsedSlot(1, 32, 32).finalBoss = true;
  // One bear short of 32 is not enough for the second star, so slot C lights only the star for the
  // final boss.
  UsedSlot(2, 31, 0).finalBoss = true;
  Title();
  struct Row {
    char slot;
    float stars[3];
  } rows[] = {
      {'A', {0.125f, 1, 0.125f}},
      {'B', {1, 1, 1}},
      {'C', {1, 0.125f, 0.125f}},
  };
  for (const Row& r : rows)
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(StarAlpha(r.slot, k + 1), r.stars[k]) << r.slot << " star " << k;
  // Filling the slots left C as the current one, and the title has to put it back to A.
  EXPECT_EQ(SaveManager::currentGame, 0);
}

TEST_F(TitleTest, DeletingASlotEmptiesItOnDiskAndClearsItsBearAndStars) {
  SaveGame& s = UsedSlot(1, 32, 32);
  s.finalBoss = true;
  // Gives the slot's bear something to wear, so the test can see it undressed after the deletion.
  s.equipedCosmetics = {3, 0, 7, 0};
  SaveManager::SaveFileToDisk();
  MainMenuController& menu = Title();
  auto* bear = Path("Bears/Bear B")->GetComponentInChildren<BearCosmetics>(true);
  // Confirms first that the bear wears the saved item. Without this, a bear that had never been
  // dressed would pass the later check too.
  EXPECT_EQ(bear->worn[0], 3);
  ToSlots();

  menu.SelectSave(1);
  menu.ShowDeleteDialog(true);
  // The deletion also opens on Cancel, so a repeated Enter does not erase the slot.
  EXPECT_EQ(SelectedName(), "Cancel");
  EXPECT_TRUE(Active("Canvas/Load Dialog/Delete Dialog"));
  menu.DeleteSave();
  EXPECT_FALSE(Active("Canvas/Load Dialog"));
  EXPECT_TRUE(Slot(1).emptySave);
  EXPECT_EQ(bear->worn[0], 0);
  for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(StarAlpha('B', k), 0.125f) << k;
  const auto file = SaveManager::Unscramble(data.Read("data.json"));
  // The file is stored scrambled. Parsing goes on only if it could be read back, so a damaged file
  // ends the test here.
  ASSERT_TRUE(file);
  const auto j = nlohmann::json::parse(*file);
  // The test does not save after the deletion, so an empty slot in the file shows that deleting
  // writes it by itself.
  EXPECT_EQ(j["saveB"]["emptySave"], true);
  EXPECT_EQ(j["saveB"]["finalBoss"], false);
}

TEST_F(TitleTest, ASpeedrunSlotIsNeverWrittenAndIsEmptyAgainBackOnTheTitle) {
  UsedSlot(0, 3).equipedCosmetics = {5, 6, 0, 0};
  SaveManager::SaveFileToDisk();
  // Keeps the file's exact bytes, so any write during the speedrun shows up as a difference.
  const std::string before = data.Read("data.json");
  MainMenuController& menu = Title();
  ToSlots();

  menu.SelectSave(2);
  // The switch has to be on before StartSave, which is where the slot becomes a speedrun slot.
  Path("Canvas/Load Dialog/Speedrun/Speedrun Save")->GetComponent<eng::Toggle>()->SetIsOn(true);
  menu.StartSave();
  EXPECT_TRUE(SaveManager::speedrunSave);
  EXPECT_FALSE(HealthManager::doubleLife);
  // The outfit comes from slot A, filled above with 5 in its first place, although slot C itself
  // was empty.
  EXPECT_EQ(Slot(2).equipedCosmetics[0], 5);  // dressed as slot A
  SaveManager::SetCurrentSave(2);
  Seconds(2.5f);
  ASSERT_EQ(rt->sceneName(), "intro");
  SaveManager::GetCurrentSave().savedBears[0] = true;
  TimerManager::speedrunTimer = 42;
  // Progress and time have changed and a save is asked for outright, yet the file must stay as it
  // was.
  SaveManager::SaveFileToDisk();
  EXPECT_EQ(data.Read("data.json"), before);

  // Returning to the title ends the speedrun: the flag, the slot's contents and the timer are
  // cleared, again without touching the file.
  rt->LoadSceneNow("save_select");
  Frames(2, kDt);
  EXPECT_FALSE(SaveManager::speedrunSave);
  EXPECT_TRUE(Slot(2).emptySave);
  EXPECT_EQ(TimerManager::speedrunTimer, 0);
  EXPECT_FALSE(TimerManager::speedrunFinished);
  EXPECT_EQ(data.Read("data.json"), before);

  // A normal slot started after the speedrun gets its six hearts back.
  MainMenuController::Instance()->SelectSave(1);
  // The controller is fetched anew because the title was loaded a second time. The reference taken
  // earlier belongs to the first load.
  MainMenuController::Instance()->StartSave();
  EXPECT_FALSE(SaveManager::speedrunSave);
  EXPECT_TRUE(HealthManager::doubleLife);
}

TEST_F(TitleTest, AUsedSlotLoadsTheHubWithSixHeartsByKeysAlone) {
  UsedSlot(0, 2);
  Title();
  ToSlots();
  ASSERT_EQ(SelectedName(), "Save A");
  // The first Enter opens the dialog with Load selected, so the second one starts the slot.
  TapKey("Enter");
  ASSERT_TRUE(Active("Canvas/Load Dialog"));
  TapKey("Enter");
  EXPECT_TRUE(LevelLoader::isLoading);
  // A used slot goes to the hub and not to the intro. The wait covers the loading and the hub's
  // start.
  Seconds(3.5f);
  ASSERT_EQ(rt->sceneName(), "hub");
  EXPECT_TRUE(HealthManager::doubleLife);
  EXPECT_EQ(HealthManager::instance->GetHealth(), 6);
  // The title comes back, waits for its button and does not start by itself.
  GameManager::instance->GoToTitleScreen();
  Seconds(2);
  // The scene must still be the title two seconds after the call, with no load under way.
  EXPECT_EQ(rt->sceneName(), "save_select");
  EXPECT_FALSE(LevelLoader::isLoading);
  // The title raises the sound itself, about two seconds after it loaded.
  EXPECT_LT(eng::Audio::masterVolume(), 0.9f);
  // By now the fade has ended, so the volume is exactly 1, and the title is still waiting for its
  // button.
  Seconds(2);
  EXPECT_EQ(eng::Audio::masterVolume(), 1.0f);
  EXPECT_EQ(rt->sceneName(), "save_select");
}
