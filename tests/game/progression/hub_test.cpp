// The hub over the real scene: which bears show, the level panel and the sticker boards, the
// arrival places, the entrances from stepping on to the scene change, the blocker, the scenery
// that follows the freed count, the tip box and the character panels.
#include "engine/physics/physics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/anim/animator.h"
#include "engine/render/components.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/language_manager.h"
#include "game/core/level_loader.h"
#include "game/progression/board_stickers.h"
#include "game/progression/launch_plateform.h"
#include "game/progression/level_blocker.h"
#include "hub_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using twk::test::HubSceneTest;
using HubTest = HubSceneTest;

// Texts come back in the order the search finds them; the tests take entry 0 as the bear's name,
// through at(), so a row without texts throws instead of reading past the end.
std::vector<std::string> RowTexts(eng::Object* row) {
  std::vector<std::string> out;
  for (eng::Text* t : row->GetComponentsInChildren<eng::Text>(true)) out.push_back(t->text);
  return out;
}

}  // namespace

TEST_F(HubTest, OnlyTheFreedBearsStandInTheHub) {
  // Slot indices count from 0 and the scene's names from 01, so index 3 is the bear called "Bear
  // 04".
  Free({0, 3, 9});
  PlayHub();
  for (int i = 0; i < 32; ++i) {
    const bool freed = i == 0 || i == 3 || i == 9;
    EXPECT_EQ(Path("Bears")->child(i)->activeSelf(), freed) << "bear " << i;
  }
  // Each freed bear talks with its own name and line.
  const NPC* bear = Path("Bears/Bear 04")->GetComponent<NPC>();
  // Index 3 again: the name key and the line key both carry the one-based number 04.
  EXPECT_EQ(bear->characterName, "char_bear_04");
  EXPECT_EQ(bear->text, "hub_bear_04");
}

TEST_F(HubTest, ALevelPanelListsItsEightBearsWithTimesCoinsAndStickers) {
  Free({9, 10, 12});
  // Best times are in hundredths of a second: 2999 is 29.99 s, just under 30 s, while 3000 on the
  // next bear is 30 s and misses its 25 s.
  Slot().bestTimes[9] = 2999;   // bear 9's gold time is 30 s
  Slot().bestTimes[10] = 3000;  // bear 10's is 25 s
  // Index 1 is level 2. The string holds three '1' characters, which gives the 3 in "Coins found:
  // 3/150".
  Slot().levelCoins[1] = "0110100";
  // Level 2's stickers are indices 3 to 5. With 3 and 5 found the count is 2/3, and index 4 in the
  // middle must show the hidden picture.
  Slot().stickers[3] = Slot().stickers[5] = true;
  HubManager& hub = PlayHub();
  // The level is passed counting from 1, unlike the coin and sticker indices above.
  hub.InitLevelUI(2);
  ASSERT_TRUE(Active("Hub UI/Start Level"));
  eng::Object* table = Path("Hub UI/Start Level/BearInfo Table");
  // The count is asserted because the loop below indexes children 1 to 8 without a check.
  ASSERT_EQ(table->childCount(), 9) << "a header and eight rows";
  const char* names[8] = {"???", "Willow", "Sorrel", "???", "Tansy", "???", "???", "???"};
  // Child 0 is the header, so row r is child r + 1 and stands for bear 8 + r.
  for (int r = 0; r < 8; ++r) EXPECT_EQ(RowTexts(table->child(r + 1)).at(0), names[r]) << "row " << r;
  EXPECT_EQ(Path("Hub UI/Start Level/Info")->GetComponent<eng::Text>()->text, "Coins found: 3/150\nStickers found: 2/3");
  EXPECT_EQ(Path("Hub UI/Start Level/Title")->GetComponent<eng::Text>()->text, "Level 2");
  EXPECT_EQ(Path("Hub UI/Start Level/Sticker 1")->GetComponent<eng::UIImage>()->sprite, hub.stickersPreview[3]);
  EXPECT_EQ(Path("Hub UI/Start Level/Sticker 2")->GetComponent<eng::UIImage>()->sprite, hub.hiddenSticker);

  // Row 1 is bear 9: gold below its gold time only, never with no time.
  struct Case { int best; bool gold; };
  // The cases sit on both sides of the limit, then at 0, which means no time was set and must not
  // pass as a very fast one.
  for (const Case c : {Case{2999, true}, Case{3000, false}, Case{0, false}}) {
    Slot().bestTimes[9] = c.best;
    // The panel reads the slot when it is filled, so a changed time shows after another call.
    hub.InitLevelUI(2);
    // Child 2 is the header plus row 1. That is an odd row, hence the odd colours; gold must swap
    // both the colour and the sprite.
    const eng::UIImage* row = table->child(2)->GetComponent<eng::UIImage>();
    EXPECT_EQ(row->color, c.gold ? hub.goldOddRowColor : hub.oddRowColor) << c.best;
    EXPECT_EQ(row->sprite, c.gold ? hub.goldRow : hub.normalRow) << c.best;
  }
  // The header keeps its translated labels; the rows keep the texts written into them.
  EXPECT_EQ(RowTexts(table->child(0)).at(0), "Bear");
  // Child 3 is row 2, bear 10. Its name must survive the repeated fills of the panel above.
  EXPECT_EQ(RowTexts(table->child(3)).at(0), "Sorrel");
}

TEST_F(HubTest, AStickerBoardCountsItsLevelFromZero) {
  Free({8, 9, 0});
  // 1000 is 10 s and 5000 is 50 s, so one of the two bears beats its gold time and the other does
  // not.
  Slot().bestTimes[8] = 1000;  // gold (120 s)
  Slot().bestTimes[9] = 5000;  // not gold (30 s)
  PlayHub();
  eng::Object* board = Path("Sticker Boards/Sticker Board 2");
  // The second board has level ID 1, so its child i stands for bear 1 * 8 + i: bear 8 is child 0
  // and bear 9 is child 1.
  ASSERT_EQ(board->GetComponent<BoardStickers>()->levelID, 1);
  const auto* gold = board->GetComponent<BoardStickers>()->goldSticker.get();
  EXPECT_TRUE(board->child(0)->activeSelf());
  // Materials are compared by pointer, so this must be the board's own gold material and not one
  // that looks the same.
  EXPECT_EQ(board->child(0)->GetComponent<eng::MeshRenderer>()->sharedMaterial().get(), gold);
  EXPECT_TRUE(board->child(1)->activeSelf());
  EXPECT_NE(board->child(1)->GetComponent<eng::MeshRenderer>()->sharedMaterial().get(), gold);
  for (int i = 2; i < 8; ++i) EXPECT_FALSE(board->child(i)->activeSelf()) << i;
  // Bear 0 belongs to the first board only.
  EXPECT_TRUE(Path("Sticker Boards/Sticker Board 1")->child(0)->activeSelf());
  // Bear 1 is not freed. Showing it here would mean that bear 9 had been counted on the wrong
  // board.
  EXPECT_FALSE(Path("Sticker Boards/Sticker Board 1")->child(1)->activeSelf());
}

TEST_F(HubTest, TheScientistWaitsUntilALevel4BearIsFree) {
  struct Case { int freed; bool level4Bear; bool stuff; bool scientist; };
  // Twelve bears bring in the level 4 scenery. The scientist stands there while none of the twelve
  // is from level 4, and eleven bears show neither.
  for (const Case c : {Case{12, false, true, true}, Case{12, true, true, false}, Case{11, false, false, false}}) {
    SCOPED_TRACE(c.freed);
    // FreeFirst sets flags and clears none, so without a fresh slot the twelve bears of one case
    // would still count in the case with eleven.
    SaveManager::Reset();
    SaveGame& s = Slot();
    // The reset also drops what SetUp prepared, so the first visit and the unlock cinematics are
    // switched off again.
    s.tutorial = false;
    s.unlockCinematic.assign(s.unlockCinematic.size(), true);
    // One bear fewer is freed in order when index 24 is added, which keeps the total at twelve.
    // Index 24 is the first of level 4, since 3 * 8 = 24.
    FreeFirst(c.level4Bear ? c.freed - 1 : c.freed);
    if (c.level4Bear) s.savedBears[24] = true;
    // The first case starts the game; later ones reload the hub in the running game, so that it
    // reads the new slot.
    if (!rt) PlayHub();
    else {
      rt->LoadSceneNow("hub");
      Seconds(0.2f);
    }
    EXPECT_EQ(Path("Level 4 Stuff")->activeSelf(), c.stuff);
    // The scientist is a child of the scenery, so the check asks for the state in the hierarchy: a
    // hidden parent hides him too.
    EXPECT_EQ(Path("Level 4 Stuff/Scientist Cutscene")->activeInHierarchy(), c.scientist);
  }
}

TEST_F(HubTest, ARespawnPointPlacesTheBearOnceAndIsCleared) {
  // The point is a static set before the scene loads, because the hub uses it up while starting.
  HubManager::respawnPoint = "3";
  PlayHub();
  const eng::Transform& point = Path("Respawn Points/3")->transform();
  // The bear is put one unit above the marker; the tolerance leaves room for it to settle.
  EXPECT_NEAR(glm::distance(Bear().transform().position(), point.position() + eng::Vec3(0, 1, 0)), 0, 0.15f);
  EXPECT_NEAR(Bear().transform().eulerAngles().y, point.eulerAngles().y, 1.0f);
  EXPECT_EQ(HubManager::respawnPoint, "");
  // The next visit starts at the scene's place; so does a point the hub lacks.
  for (const char* next : {"", "Nowhere"}) {
    HubManager::respawnPoint = next;
    rt->LoadSceneNow("hub");
    Seconds(0.2f);
    EXPECT_NEAR(Bear().transform().position().x, 0, 0.05f) << next;
    EXPECT_NEAR(Bear().transform().position().z, -6, 0.05f) << next;
    // An unknown name must be cleared like a known one, or it would stay for the next visit.
    EXPECT_EQ(HubManager::respawnPoint, "");
  }
}

TEST_F(HubTest, GoLoadsTheLevelFourSecondsLaterAndACancelAfterGoIsIgnored) {
  FreeFirst(1);
  Slot().unlockCinematic.assign(5, true);
  PlayHub();
  CinematicManager::instance->EndCinematic();  // the first bear's welcome
  const eng::Vec3 pad = Position("Entrances/Level 1 Entrance");
  // The offset of 0.9 sets the bear standing on the pad, and the short wait lets physics report
  // the contact.
  Bear().TeleportPlayer(pad + eng::Vec3(0, 0.9f, 0));
  Seconds(0.2f);
  ASSERT_TRUE(Active("Hub UI/Start Level")) << "stepping on the entrance opens its panel";
  EXPECT_TRUE(LevelEntrance::isSelectingLevel);
  EXPECT_EQ(RowTexts(Path("Hub UI/Start Level/BearInfo Table")->child(1)).at(0), "Pip") << "level 1's bears";
  // With GO selected, a single confirm press starts the level.
  EXPECT_EQ(GameManager::GetNavManager()->selectedObject.get(), Path("Hub UI/Start Level/GO"));

  // Called directly in place of the button. The panel closes and the entrance is marked as
  // starting within this call, before another frame runs.
  HubManager::instance->StartLevel();
  auto* entrance = Path("Entrances/Level 1 Entrance")->GetComponent<LaunchPlateform>();
  EXPECT_TRUE(entrance->starting);
  EXPECT_FALSE(LevelEntrance::isSelectingLevel);
  EXPECT_FALSE(Active("Hub UI/Start Level"));
  Seconds(1);
  // The press lasts one frame; the queued release is taken up by the frames that follow.
  QueueKey("Escape", true);
  Frames(1, kDt);
  QueueKey("Escape", false);
  // This makes about 3.5 s since GO, still short of the four-second delay; the 0.6 s further down
  // carries it past.
  Seconds(2.5f);
  EXPECT_FALSE(Active("Hub UI/Start Level")) << "the cancel reopened nothing";
  EXPECT_TRUE(entrance->starting);
  EXPECT_EQ(rt->sceneName(), "hub");
  EXPECT_FALSE(LevelLoader::isLoading) << "not before 4 s";
  Seconds(0.6f);
  EXPECT_TRUE(LevelLoader::isLoading);
  // Time for the loader to finish the change of scene once it has begun.
  Seconds(2.5f);
  EXPECT_EQ(rt->sceneName(), "level_1");
}

TEST_F(HubTest, TheHiveDoorLoadsTheHiveAndAMissingSceneKeepsTheHub) {
  // 22 is the hive's price, so the door is open.
  FreeFirst(22);
  PlayHub();
  Bear().TeleportPlayer(Position("Entrances/Hive Entrance") + eng::Vec3(0, 0.9f, 0));
  Seconds(0.2f);
  ASSERT_TRUE(Active("Hub UI/Hive"));
  EXPECT_FALSE(Active("Hub UI/Start Level"));
  // The capture has to exist before the start is asked for, or it could miss the loader's message.
  twk::test::LogCapture log;
  HubManager::instance->StartLevel();
  EXPECT_FALSE(Active("Hub UI/Hive"));
  // Long enough for the four-second delay, the failed load and the return. The fixture provides
  // "level_1" and "hub", so the hive cannot be found.
  Seconds(7);
  EXPECT_TRUE(log.Contains("'hive'")) << "the loader was asked for the hive";
  EXPECT_EQ(rt->sceneName(), "hub");
  EXPECT_FALSE(LevelLoader::isLoading) << "the hub came back";
}

TEST_F(HubTest, CancellingAPanelFreesTheBearAndALaterVisitForgetsTheEntrance) {
  PlayHub();
  Bear().TeleportPlayer(Position("Entrances/Level 1 Entrance") + eng::Vec3(0, 0.9f, 0));
  Seconds(0.2f);
  ASSERT_TRUE(LevelEntrance::isSelectingLevel);
  // The bear is held still while the panel waits for a choice; the cancel below has to give
  // control back.
  EXPECT_FALSE(Bear().isActive) << "parked on the entrance";
  QueueKey("Escape", true);
  Frames(1, kDt);
  QueueKey("Escape", false);
  Frames(1, kDt);
  EXPECT_FALSE(Active("Hub UI/Start Level"));
  EXPECT_FALSE(LevelEntrance::isSelectingLevel);
  EXPECT_TRUE(Bear().isActive);
  EXPECT_TRUE(Active("GameManager/Canvas/Player UI"));

  // Off and on again, then leave the hub with the panel open: the next visit starts with none.
  Bear().TeleportPlayer(eng::Vec3(0, 0.9f, 8));
  // The bear must be seen off the pad before it returns, so that stepping on counts as a new
  // entry.
  Seconds(0.2f);
  Bear().TeleportPlayer(Position("Entrances/Level 1 Entrance") + eng::Vec3(0, 0.9f, 0));
  Seconds(0.2f);
  ASSERT_TRUE(LevelEntrance::isSelectingLevel);
  // The selection flag and the last entrance are statics and outlive the scene, so the new hub has
  // to clear them itself.
  rt->LoadSceneNow("hub");
  Seconds(0.3f);
  EXPECT_FALSE(LevelEntrance::isSelectingLevel);
  EXPECT_EQ(HubManager::lastPlatform.get(), nullptr);
  // Both calls now run without a last entrance: they must return without a crash, and the speedrun
  // one must record no link.
  HubManager::instance->CancelLevelStart();
  HubManager::instance->OpenSpeedrunWebsite();
  EXPECT_TRUE(eng::System::OpenedLinks().empty());
}

TEST_F(HubTest, TheSpeedrunButtonOpensTheLastEntrancesBoardPage) {
  PlayHub();
  Bear().TeleportPlayer(Position("Entrances/Level 1 Entrance") + eng::Vec3(0, 0.9f, 0));
  Seconds(0.2f);
  HubManager::instance->OpenSpeedrunWebsite();
  // The fixture runs headless, so the link lands in a list that the test can read.
  ASSERT_EQ(eng::System::OpenedLinks().size(), 1u);
  EXPECT_EQ(eng::System::OpenedLinks()[0], HubManager::instance->speedrunBoardUrl + "/Turtle_Village");
  EXPECT_EQ(HubManager::instance->SpeedrunPage(4), HubManager::instance->speedrunBoardUrl + "/Giant_House");
  // An ID without a page gives an empty string, not the bare board address.
  EXPECT_EQ(HubManager::instance->SpeedrunPage(200), "");
}

TEST_F(HubTest, LockedEntrancesIgnoreTheBear) {
  // Three bears fall one short of the four that level 2 costs.
  FreeFirst(3);
  PlayHub();
  // A shut entrance keeps its object but has no entrance component, so standing on it has nothing
  // to trigger.
  EXPECT_EQ(Path("Entrances/Level 2 Entrance")->GetComponent<LevelEntrance>(), nullptr);
  EXPECT_NE(Path("Entrances/Level 1 Entrance")->GetComponent<LevelEntrance>(), nullptr);
  Bear().TeleportPlayer(Position("Entrances/Level 2 Entrance") + eng::Vec3(0, 0.9f, 0));
  Seconds(0.2f);
  EXPECT_FALSE(Active("Hub UI/Start Level"));
  EXPECT_FALSE(LevelEntrance::isSelectingLevel);
}

TEST_F(HubTest, TheBlockerStandsUntilFiveBearsAreFree) {
  FreeFirst(4);
  PlayHub();
  ASSERT_NE(Path("Blocker"), nullptr);
  // The collider is what stops the bear, so it is checked apart from the object's presence.
  EXPECT_TRUE(Path("Blocker")->GetComponent<eng::BoxCollider>()->enabled());
  EXPECT_EQ(Path("Blocker/Count")->GetComponent<eng::Text>()->text, "4");
  EXPECT_EQ(Path("Blocker/Required")->GetComponent<eng::Text>()->text, "/5");
  EXPECT_EQ(Path("Entrances/Arcade Entrance/Arch"), nullptr) << "what lies beyond is removed";

  // The slot changes at once, but the hub decides on the blocker while loading, hence the reload.
  Slot().savedBears[4] = true;
  rt->LoadSceneNow("hub");
  Seconds(0.2f);
  // At five bears the whole object is gone, and the arch behind it is kept this time.
  EXPECT_EQ(Path("Blocker"), nullptr);
  EXPECT_NE(Path("Entrances/Arcade Entrance/Arch"), nullptr);
}

TEST_F(HubTest, TheTipBoxReplaysOnlyForANewKey) {
  HubManager& hub = PlayHub();
  auto* clip = Path("Hub UI/Tutorial Tip")->GetComponent<eng::ClipPlayer>();
  // The text is looked up afresh on every call, so each check sees what the box holds at that
  // moment.
  const auto text = [&] { return Path("Hub UI/Tutorial Tip/Text")->GetComponent<eng::Text>()->text; };
  hub.TutorialTip("tuto_move");
  EXPECT_TRUE(Active("Hub UI/Tutorial Tip"));
  EXPECT_TRUE(clip->isPlaying());
  EXPECT_EQ(text(), LanguageManager::GetText("tuto_move"));
  // The wait outlasts the clip. From here on, a playing clip can only mean that it was started
  // again.
  Seconds(0.5f);
  ASSERT_FALSE(clip->isPlaying());
  hub.TutorialTip("tuto_move");
  EXPECT_FALSE(clip->isPlaying()) << "the same key again";
  // An empty key hides the box without forgetting the last tip, which is why the same key
  // afterwards shows it with no replay.
  hub.TutorialTip("");
  EXPECT_FALSE(Active("Hub UI/Tutorial Tip"));
  hub.TutorialTip("tuto_move");
  EXPECT_TRUE(Active("Hub UI/Tutorial Tip"));
  EXPECT_FALSE(clip->isPlaying()) << "shown again after a hide, not replayed";
  hub.TutorialTip("tuto_ledge");
  EXPECT_TRUE(clip->isPlaying());
  EXPECT_EQ(text(), LanguageManager::GetText("tuto_ledge"));
}

TEST_F(HubTest, CharacterPanelsOpenOneAtATimeAndNeverInASpeedrun) {
  HubManager& hub = PlayHub();
  // The name given is the panel's object name under "Hub UI".
  hub.OpenShop("Verereziz");
  EXPECT_TRUE(Active("Hub UI/Verereziz"));
  EXPECT_TRUE(hub.shopOpened);
  EXPECT_FALSE(Active("GameManager/Canvas/Player UI"));
  hub.OpenShop("Shop");
  EXPECT_FALSE(Active("Hub UI/Shop")) << "one panel at a time";
  // Half a second lets the panel settle on its first button before the selection is read.
  Seconds(0.5f);
  EXPECT_EQ(GameManager::GetNavManager()->selectedObject.get(), Path("Hub UI/Verereziz/Start Mission"));
  QueueKey("Escape", true);
  Frames(1, kDt);
  QueueKey("Escape", false);
  Frames(1, kDt);
  EXPECT_FALSE(Active("Hub UI/Verereziz")) << "the cancel press closes it";
  EXPECT_FALSE(hub.shopOpened);
  EXPECT_TRUE(Active("GameManager/Canvas/Player UI"));
  hub.OpenShop("Shop");
  Seconds(0.5f);
  EXPECT_EQ(GameManager::GetNavManager()->selectedObject.get(), Path("Hub UI/Shop/6HP"));
  hub.CancelShop("Shop");
  EXPECT_FALSE(Active("Hub UI/Shop"));

  // A static flag, put back by hand at the end so that later tests do not run as a speedrun.
  SaveManager::speedrunSave = true;
  hub.OpenShop("Shop");
  EXPECT_FALSE(Active("Hub UI/Shop"));
  EXPECT_FALSE(hub.shopOpened);
  SaveManager::speedrunSave = false;
}

TEST_F(HubTest, TheFirstVisitFliesOverTheHubThenHandsTheBearBackAndWritesTheSave) {
  // SetUp marks the hub as already seen, so the flag is raised again before the scene starts.
  Slot().tutorial = true;
  PlayHub();
  EXPECT_GT(Bear().transform().position().y, 50) << "parked out of the way while the intro flies";
  EXPECT_TRUE(CinematicManager::instance->isRunning);
  // Six seconds cover the flight over the hub; the logo part of the intro is still running at this
  // point.
  Seconds(6);
  EXPECT_FALSE(Slot().tutorial) << "the flight ended and the intro took over";
  EXPECT_TRUE(Active("Hub UI/Logo"));
  EXPECT_FALSE(Active("Intro Objects/Vureze"));
  EXPECT_TRUE(std::filesystem::exists(data.path() / "data.json")) << "the first visit is a commit point";
  const eng::Vec3 view = Position("Intro Objects/Intro View Player Pos");
  EXPECT_LT(glm::distance(Bear().transform().position(), view), 0.2f);
  // With the six seconds before, 14.5 s see the whole intro through, after which the bear can move
  // again.
  Seconds(8.5f);
  EXPECT_FALSE(Active("Hub UI/Logo"));
  EXPECT_FALSE(CinematicManager::instance->isRunning);
  EXPECT_TRUE(Bear().isActive);
}

TEST_F(HubTest, AfterTheFinaleTheHubShowsTheEndingOnce) {
  // The flag is read and lowered during the load, so the second load further down gives the plain
  // hub.
  HubManager::shouldLoadEndingScene = true;
  PlayHub();
  EXPECT_FALSE(HubManager::shouldLoadEndingScene);
  EXPECT_TRUE(Active("Ending"));
  const eng::Vec3 mark = Position("Ending/Player Mark");
  EXPECT_LT(glm::distance(Bear().transform().position(), mark), 0.2f);
  rt->LoadSceneNow("hub");
  Seconds(0.2f);
  EXPECT_FALSE(Active("Ending"));
}
