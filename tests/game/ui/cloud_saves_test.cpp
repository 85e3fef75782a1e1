// The title's games-service window over the desktop's local service: sign-in at start and by the
// button, the picker whose copy replaces all three slots and reloads the title, and the failures
// that only hide the spinner.
#include "engine/platform/files.h"
#include "engine/platform/local_games_service.h"
#include "engine/platform/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/core/game_scene.h"
#include "game/core/games_service_manager.h"
#include "game/core/language_manager.h"
#include "game/core/save_manager.h"
#include "game/ui/games_service_screens.h"
#include "game/ui/main_menu_controller.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

using twk::test::GameSceneTest;
using twk::test::LogCapture;

// Runs the real title scene on the test's own asset and data folders. Tests set up the service by
// writing its JSON files, then drive it through the manager, the picker or the buttons.
class CloudSavesTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    CopyShippedAssets({"Flags", "ui"});
    std::ifstream in(std::string(TWK_DEFAULT_ASSETS_DIR) + "/scenes/save_select.json");
    assets.Write("scenes/save_select.json", std::string(std::istreambuf_iterator<char>(in), {}));
    // The language state is static and outlives a test, so it is reset both before and after.
    LanguageManager::Reset();
  }
  void TearDown() override {
    LanguageManager::Reset();
    GameSceneTest::TearDown();
  }
  // The title past its first launch; the local profile refuses the sign-in when told.
  MainMenuController& Title(bool failSignIn = false) {
    // The preference and the profile must be written before Start and the scene load, because the
    // title tries to sign in as it comes up.
    eng::Prefs::SetInt("started", 1);
    if (failSignIn) data.Write("games_service.json", R"({"profile": {"failSignIn": true}})");
    Start(true);
    rt->LoadSceneNow("save_select");
    Frames(2, kDt);
    // The reference belongs to this load of the scene; a reload puts another controller in
    // Instance().
    return *MainMenuController::Instance();
  }
  GamesServiceManager& Games() { return *GamesServiceManager::instance; }
  GamesServiceScreens& Screens() { return *rt->FindObjectsOfType<GamesServiceScreens>(true).at(0); }
  // The picker's row that lists `name`.
  int RowOf(const std::string& name) {
    // Rows are named from 1 but indexed from 0, so "Row 2" gives 1, the number that Choose takes.
    // Hidden rows are skipped, and -1 means that no visible row has the name.
    for (int i = 0; i < 6; ++i) {
      eng::Object* row = Path("Games Service Manager/Saved Games/Window/Rows/Row " + std::to_string(i + 1));
      if (row && row->activeSelf() && row->Find("Name")->GetComponent<eng::Text>()->GetText() == name) return i;
    }
    return -1;
  }
  bool Interactable(const std::string& path) { return Path(path)->GetComponent<eng::Button>()->IsInteractable(); }
  // A cloud copy in the local service's folder, as an earlier run left it.
  void CloudCopy(const std::string& name, const std::string& record, const std::string& modified) {
    // A copy is two files, the record and its description. The record is written as given, so a
    // test can also plant a damaged one.
    data.Write(std::string("cloud/") + name + ".json", record);
    data.Write(std::string("cloud/") + name + ".meta.json",
               nlohmann::json{{"description", "Saved game at " + modified}, {"playedSeconds", 90}, {"modified", modified}}.dump());
  }
  // A whole record whose slot B holds `coins`.
  static std::string Record(int coins) {
    // Slot A keeps its default values, which lets a test see that a copy replaces more than slot
    // B.
    SaveFile f;
    f.saveB.coins = coins;
    f.saveB.emptySave = false;
    return f.ToText();
  }
};

}  // namespace

TEST_F(CloudSavesTest, TheTitleSignsInAtStartAndTheButtonOnlyWhileSignedOut) {
  {
    Title(true);
    EXPECT_FALSE(GamesServiceManager::isLogged);
    EXPECT_FALSE(Interactable("Canvas/Games Service/Cloud Load"));
    EXPECT_TRUE(Interactable("Canvas/Games Service/Login")) << "a failed sign-in can be tried again";
    // The new profile no longer refuses. The next attempt must pick it up without a restart of the
    // title.
    data.Write("games_service.json", R"({"profile": {"name": "Player"}})");
    Games().TryLogin();
    EXPECT_TRUE(GamesServiceManager::isLogged);
    EXPECT_TRUE(Interactable("Canvas/Games Service/Cloud Load"));
    EXPECT_TRUE(Interactable("Canvas/Games Service/Cloud Save"));
  }
  // Capture begins after the successful sign-in, so a line found here could come only from the
  // second call.
  LogCapture log;
  Games().TryLogin();
  EXPECT_FALSE(log.Contains("local profile signed in")) << "no second sign-in while signed in";
}

TEST_F(CloudSavesTest, AChosenCopyReplacesAllThreeSlotsWritesTheFileAndReloadsTheTitle) {
  MainMenuController& title = Title();
  ASSERT_TRUE(GamesServiceManager::isLogged);
  SaveManager::GetCurrentSave().coins = 7;
  // This commit also produces the autosave that the picker lists first.
  SaveManager::SaveFileToDisk();
  // The lower-numbered name has the later date, so the expected rows show sorting by modified
  // time, newest first, and not by name.
  CloudCopy("TWK20251111", Record(555), "2025-01-01 10:00:00");
  CloudCopy("TWK20251112", Record(1), "2024-01-01 10:00:00");
  Games().ShowSaveUI();
  ASSERT_TRUE(Screens().IsPickerOpen());
  // The commit's own autosave is the newest, then the older copies.
  EXPECT_EQ(RowOf("AUTOSAVE"), 0);
  EXPECT_EQ(RowOf("TWK20251111"), 1);
  EXPECT_EQ(RowOf("TWK20251112"), 2);
  EXPECT_FALSE(Active("Games Service Manager/Saved Games/Window/Rows/Row 4"));
  // Index 1 is the second row, the copy with 555 coins.
  Screens().Choose(1);
  EXPECT_EQ(SaveManager::save->saveB.coins, 555);
  // Slot A held 7 before; the copy's default of 0 shows that the slots were replaced and not
  // merged.
  EXPECT_EQ(SaveManager::save->saveA.coins, 0) << "slot A is the copy's too";
  // The file on disk is scrambled, so it has to be decoded before it can be parsed as JSON.
  const auto plain = SaveManager::Unscramble(data.Read("data.json"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(nlohmann::json::parse(*plain)["saveB"]["coins"], 555);
  Frames(2, kDt);
  // Compares addresses; the old controller itself is not used after the reload.
  EXPECT_NE(MainMenuController::Instance(), &title) << "the title loaded again";
}

TEST_F(CloudSavesTest, ADamagedOrMissingCopyOnlyHidesTheSpinnerAndKeepsTheLocalSave) {
  Title();
  SaveManager::GetCurrentSave().coins = 7;  // held in memory only: no autosave beside the copy
  // This parses as JSON but is no record, because a slot must be more than a string.
  CloudCopy("TWK1", R"({"saveA": "not a slot"})", "2025-01-01 10:00:00");
  MainMenuController* title = MainMenuController::Instance();
  // Round 0 chooses the damaged record. Round 1 deletes the file after the picker has listed it,
  // so the chosen row points to a copy that is gone.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Games().ShowSaveUI();
    if (round == 1) std::filesystem::remove(eng::LocalGamesService::CloudFolder() + "/TWK1.json");
    // Switched on by hand, so that the check after Choose shows it was really switched off.
    title->SetGamesServiceLoading(true);
    Screens().Choose(0);
    EXPECT_FALSE(Active("Canvas/Games Service/Loading"));
    EXPECT_EQ(SaveManager::save->saveA.coins, 7);
    Frames(2, kDt);
    EXPECT_EQ(MainMenuController::Instance(), title) << "no reload";
  }
  // Closing the picker chooses nothing.
  Games().ShowSaveUI();
  Screens().ClosePicker();
  EXPECT_FALSE(Screens().IsPickerOpen());
  EXPECT_EQ(SaveManager::save->saveA.coins, 7);
}

TEST_F(CloudSavesTest, TheCloudSaveButtonWritesACopyAndGivesTheButtonsBack) {
  Title().ShowGamesServiceWindow(true);
  // The press only begins the work: the checks before the next frame see the waiting state, those
  // after it the finished one.
  Path("Canvas/Games Service/Cloud Save")->GetComponent<eng::Button>()->Press();
  EXPECT_FALSE(Interactable("Canvas/Games Service/Cloud Load")) << "off while the copy is made";
  EXPECT_TRUE(Path("Canvas/Games Service/Loading")->activeSelf());
  EXPECT_FALSE(Path("Canvas")->activeSelf()) << "the interface is left out of the cover";
  Frames(1, kDt);
  EXPECT_TRUE(Path("Canvas")->activeSelf());
  EXPECT_TRUE(Interactable("Canvas/Games Service/Cloud Load"));
  EXPECT_FALSE(Active("Canvas/Games Service/Loading"));
  const auto games = Games().localService()->SavedGames();
  // Nothing commits the save in this test, so no autosave joins the button's copy.
  ASSERT_EQ(games.size(), 1u);
  // rfind with position 0 tests whether the name starts with the prefix.
  EXPECT_EQ(games[0].name.rfind("TWK", 0), 0u);
  EXPECT_TRUE(games[0].hasCover);
}
