// The studio in the real hub: the wardrobe grids, trying on, the shop, cases, tokens, help and
// the shopkeeper's run.
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/coins_manager.h"
#include "game/cosmetics/bear_cosmetics.h"
#include "game/cosmetics/cosmetic_displayer.h"
#include "game/cosmetics/cosmetics_manager.h"
#include "game/cosmetics/studio_manager.h"
#include "tests/game/progression/hub_scene.h"

using twk::test::HubSceneTest;

namespace {
std::vector<int> script;
std::size_t next = 0;
// Once the script is used up each further draw gives min, so a test needs to script only the draws
// it cares about.
int Scripted(int min, int) { return next < script.size() ? script[next++] : min; }
}  // namespace

class StudioTest : public HubSceneTest {
 protected:
  // Hat 2 is both worn and owned, which gives every test a look that the studio may fall back to
  // when it takes off items that were only tried on.
  void SetUp() override {
    HubSceneTest::SetUp();
    CopyShippedAssets({"materials", "textures"});
    Slot().daraderuzCutscene = false;
    Slot().equipedCosmetics = {2, 0, 0, 0};
    Slot().unlockCosmetics[2] = true;
  }
  // The generator pointer is static and would otherwise still point at Scripted when a later test
  // draws.
  void TearDown() override {
    CosmeticsManager::caseRandomRange = nullptr;
    HubSceneTest::TearDown();
  }
  // Coins go into the slot before the hub starts, so the studio is entered with the balance
  // already in place. The instance is fetched only after PlayHub, which brings up the scene it
  // lives in.
  StudioManager& Open(int coins = 0) {
    Slot().coins = coins;
    PlayHub();
    StudioManager& s = *StudioManager::Instance();
    s.Enter();
    Seconds(0.3f);
    return s;
  }
  eng::Object* UI(const std::string& p) const { return Path("Studio/Studio UI/" + p); }
  // The path must lead to an object with a Button, as neither lookup is checked for null.
  bool Usable(const std::string& p) const { return UI(p)->GetComponent<eng::Button>()->interactable; }
  static eng::Vec2 At(eng::Object* o) { return o->GetComponent<eng::RectTransform>()->anchoredPosition; }
};

TEST_F(StudioTest, WalkingInParksTheBearAndBuildsTheWardrobeGridsThreeTilesARow) {
  StudioManager& s = Open();
  EXPECT_TRUE(StudioManager::isRunning);
  EXPECT_TRUE(Active("Studio/Studio UI/Main"));
  EXPECT_FALSE(Active("Studio/Studio UI/Main/Player Lock"));
  EXPECT_NEAR(glm::length(Bear().transform().position() - s.transform().position()), 0.0f, 1e-3f);
  eng::Object* hats = s.WardrobeGrid(0);
  ASSERT_GT(hats->childCount(), 20);
  // Counting from zero, 20 / 3 is row 6 and 20 % 3 is column 2.
  EXPECT_EQ(At(hats->child(20)), eng::Vec2(180, -1160)) << "k = 20: third column, seventh row";
  eng::Object* bodies = s.WardrobeGrid(1);
  EXPECT_EQ(bodies->childCount(), 21) << "the empty choice and the 20 bodies that are not hive rewards";
  // 21 tiles at three a row fill 7 rows, so the height comes to 180 for each row.
  EXPECT_EQ(bodies->GetComponent<eng::RectTransform>()->sizeDelta.y, 1260.0f);
  for (int id : {47, 48, 49, 50, 58}) EXPECT_TRUE(Slot().unlockCosmetics[static_cast<std::size_t>(id)]) << id;
  EXPECT_FALSE(hats->transform().Find("97")) << "hive rewards are not in the wardrobe";
}

TEST_F(StudioTest, TryingOnAHatNotOwnedShowsPlayerLockAndTheShopWindowPutsBackTheEnteringHat) {
  StudioManager& s = Open();
  // Trying on writes the id into the save's slot at once, even for an item that is not owned. That
  // is why opening the shop, leaving and asking for help each have to put back hat 2.
  s.EquipCosmetic(7, 0);
  EXPECT_EQ(Slot().equipedCosmetics[0], 7);
  EXPECT_TRUE(Active("Studio/Studio UI/Main/Player Lock"));
  s.EquipCosmetic(0, 1);  // an empty body slot is not a lock
  EXPECT_TRUE(Active("Studio/Studio UI/Main/Player Lock"));
  s.OpenShopWindow(true);
  // The save and the bear hold the worn items separately, so both have to return to the hat worn
  // on entry.
  EXPECT_EQ(Slot().equipedCosmetics[0], 2);
  EXPECT_EQ(PlayerController::instance->GetCosmeticsScript()->worn[0], 2);
  s.OpenShopWindow(false);
  s.EquipCosmetic(0, 0);
  EXPECT_FALSE(Active("Studio/Studio UI/Main/Player Lock")) << "nothing worn is never locked";
}

TEST_F(StudioTest, ACaseWithExactlySeventyFiveCoinsLeavesNoneAndLocksTheButton) {
  // 75 is exactly the price of a case, the lowest balance that must still be accepted.
  StudioManager& s = Open(75);
  s.OpenShopWindow(true);
  EXPECT_TRUE(Usable("Shop/Open Case"));
  CosmeticsManager::caseRandomRange = &Scripted;
  script = {0, 0};  // Common, first of the list: id 1, not owned
  next = 0;
  s.OpenCase();
  EXPECT_TRUE(s.isOpeningCase);
  // The opening lasts 4 seconds of game time, so 4.1 ends just after the prize is handed out.
  Seconds(4.1f);
  EXPECT_FALSE(s.isOpeningCase);
  EXPECT_EQ(CoinsManager::GetTotalCoinCount(), 0);
  EXPECT_TRUE(Slot().unlockCosmetics[1]);
  EXPECT_TRUE(Active("Studio/Studio UI/Case Opening/Win"));
  s.CloseWinTab();
  EXPECT_FALSE(Usable("Shop/Open Case"));
  // Calling OpenCase directly goes round the disabled button, so the method itself has to check
  // the balance.
  s.OpenCase();
  EXPECT_FALSE(s.isOpeningCase) << "no case under 75 coins";
}

TEST_F(StudioTest, AnOwnedRareFromACasePaysBackAHundredSoTheTotalGrowsByTwentyFive) {
  StudioManager& s = Open(200);
  s.OpenShopWindow(true);
  const int rare = CosmeticsManager::rarityLists[1][0]->unlockId;
  // Owning the first Rare beforehand makes the scripted draw a duplicate: 200 - 75 for the case +
  // 100 paid back = 225.
  Slot().unlockCosmetics[static_cast<std::size_t>(rare)] = true;
  CosmeticsManager::caseRandomRange = &Scripted;
  script = {80, 0, 0};  // Rare, first, owned and kept on a flip of 0
  next = 0;
  s.OpenCase();
  Seconds(4.1f);
  EXPECT_EQ(CoinsManager::GetTotalCoinCount(), 225);
}

TEST_F(StudioTest, APressDuringTheCaseRushesTimeToThreeAndItEasesBackWithinASecondOfRealTime) {
  StudioManager& s = Open(500);
  s.OpenShopWindow(true);
  s.OpenCase();
  Seconds(0.2f);
  QueueButton("UISubmit", true);
  Frames(1, kDt);
  // The press sets the scale to 3 and one frame of easing has already run. Easing takes off 2 per
  // real second, so the way from 3 back to 1 lasts one second.
  EXPECT_NEAR(eng::Time::timeScale(), 3.0f - 2.0f * kDt, 0.05f);
  QueueButton("UISubmit", false);
  float real = 0;
  // The limit of 2 real seconds ends the loop even if the scale never gets back to 1.
  while (eng::Time::timeScale() > 1.0f && real < 2.0f) {
    Frames(1, kDt);
    real += kDt;
  }
  EXPECT_LE(real, 1.0f + kDt);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  // The animation counts scaled time: 4 s of it, shortened by the rush.
  const double start = eng::Time::time();
  while (s.isOpeningCase) Frames(1, kDt);
  EXPECT_LT(eng::Time::time() - start, 4.0);
}

TEST_F(StudioTest, TokenItemsNeedTheirTokensAndAnOwnedItemIsNeverPaidTwice) {
  StudioManager& s = Open(1000);
  s.OpenShopWindow(true);
  s.BuyItem(84);  // the bobble head: 1 token
  EXPECT_FALSE(Slot().unlockCosmetics[84]);
  Slot().missionTokens = 5;
  s.BuyItem(84);
  // Both presses arrive before a frame has passed, so ownership must be recorded by the first call
  // itself. 5 - 1 leaves 4 tokens; paying twice would leave 3.
  s.BuyItem(84);  // a second press in the same frame
  EXPECT_TRUE(Slot().unlockCosmetics[84]);
  EXPECT_EQ(Slot().missionTokens, 4);
  s.BuyItem(7);  // Epic, 1500 coins: too dear
  EXPECT_FALSE(Slot().unlockCosmetics[7]);
  s.BuyItem(4);  // Rare, 300
  s.BuyItem(4);
  // The refused Epic costs nothing and the Rare is paid once: 1000 - 300 = 700, where a second
  // payment would leave 400.
  EXPECT_EQ(CoinsManager::GetTotalCoinCount(), 700);
  EXPECT_EQ(s.currentTab, 0) << "the bought item's grid";
  // The tile that already stands in the grid, found by its unlock id as name, has to lose its
  // lock.
  EXPECT_FALSE(s.WardrobeGrid(0)->transform().Find("4")->object().GetComponent<CosmeticDisplayer>()->LockOverlay()->activeSelf());
}

TEST_F(StudioTest, PauseIsRefusedAndLeavingWritesTheSaveWithoutUnownedItems) {
  StudioManager& s = Open();
  GameManager::instance->Pause();
  EXPECT_FALSE(GameManager::pause);
  // Hat 9 is only tried on, so Exit must put the owned hat 2 back into the slot.
  s.EquipCosmetic(9, 0);
  s.Exit();
  EXPECT_FALSE(StudioManager::isRunning);
  EXPECT_EQ(Slot().equipedCosmetics[0], 2);
  EXPECT_FALSE(Active("Studio/Studio UI"));
}

TEST_F(StudioTest, HelpTakesOffUnownedItemsAndReplaysFiveShotsItKeeps) {
  StudioManager& s = Open();
  s.EquipCosmetic(9, 0);
  s.Help();
  EXPECT_FALSE(StudioManager::isRunning);
  EXPECT_EQ(Slot().equipedCosmetics[0], 2) << "a commit during help saves no unowned item";
  EXPECT_EQ(s.helpShots.size(), 5u);
  // The replay starts from the second entry of daraderuzCinematic, leaving out the first.
  EXPECT_EQ(s.helpShots[0].text, s.daraderuzCinematic[1].text);
  EXPECT_TRUE(CinematicManager::instance->isRunning);
  // Help has already cleared isRunning, so this Exit must leave the running cinematic alone.
  s.Exit();  // the cancel press while the explanation runs
  EXPECT_TRUE(CinematicManager::instance->isRunning);
}

TEST_F(StudioTest, TheShopkeeperRunsToTheCounterInThreeSecondsAndReadsThePathOnlyInRange) {
  StudioManager& s = Open();
  Seconds(3.2f);
  // Exact equality holds only if the run position is clamped at its end, since 3.2 seconds go past
  // the 3-second run.
  EXPECT_EQ(s.daraderuzRunT, 1.0f);
  const eng::Vec3 end = Path("Studio/Daraderuz End")->transform().position();
  EXPECT_NEAR(glm::length(Path("Studio/Daraderuz")->transform().position() - end), 0.0f, 1e-3f);
  s.Exit();
  // The position is checked after every frame of the way back, because stepping below 0 could last
  // a single frame and be gone by the end.
  for (int i = 0; i < 200; ++i) {
    Frames(1, kDt);
    ASSERT_GE(s.daraderuzRunT, 0.0f) << "the path is read only inside its range";
    ASSERT_LE(s.daraderuzRunT, 1.0f);
  }
  EXPECT_EQ(s.daraderuzRunT, 0.0f);
  const eng::Vec3 start = Path("Studio/Daraderuz Start")->transform().position();
  EXPECT_NEAR(glm::length(Path("Studio/Daraderuz")->transform().position() - start), 0.0f, 1e-3f);
}
