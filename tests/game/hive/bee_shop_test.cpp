// The hive's bee shop: the six rows and their tasks, the locks computed at the first opening,
// the equip button following the task, wearing a reward and taking it off again.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/cosmetics/cosmetic.h"
#include "game/cosmetics/cosmetic_displayer.h"
#include "game/hive/bee_shop.h"
#include "tests/game/hive/hive_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace twk::test {
namespace {

// Runs the bee shop on a JSON copy of its window and compares what the window shows with the
// current save slot. ShopScene only describes the scene, so a test can still change the slot
// before Play; after that, OpenShop has to come before any selection. The tests keep two things
// apart: the lock marks, which stay as first computed, and the equip button, which looks at the
// slot again at each selection.
class BeeShopTest : public HiveSceneTest {
 protected:
  void ShopScene() {
    std::string tiles;
    // The comma goes before every tile but the first, and the names Item 0 to Item 5 are the ones
    // Locked builds its paths from. The std::string around the comma is needed because two
    // character literals cannot be added.
    for (int i = 0; i < 6; ++i) tiles += std::string(i ? "," : "") + R"({"template": "Cosmetic Tile", "name": "Item )" + std::to_string(i) + R"("})";
    // Each reference gives an object path and, after the #, a component type. The paths must match
    // the names of the objects declared further down, so renaming one means changing both places.
    Scene("hive", R"({"name": "Bee Shop", "components": [{"type": "BeeShop", "shopUI": "Shop UI/Shop",
        "requirementItemDisplay": "Shop UI/Shop/Preview#CosmeticDisplayer", "requirementItemName": "Shop UI/Shop/Name#Text",
        "requirementText": "Shop UI/Shop/Task#Text", "equipButton": "Shop UI/Shop/Equip#Button",
        "unequipButton": "Shop UI/Shop/Unequip#Button"}]},
      {"name": "Shop UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [{"name": "Shop", "children": [
        {"name": "Exit", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Shop Window", "children": [{"name": "Items", "children": [)" + tiles + R"(]}]},
        {"template": "Cosmetic Tile", "name": "Preview"},
        {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Task", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Equip", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Unequip", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]})");
  }
  BeeShop& Shop() { return *Get<BeeShop>("Bee Shop"); }
  bool Locked(int i) { return Get<CosmeticDisplayer>("Shop UI/Shop/Shop Window/Items/Item " + std::to_string(i))->LockOverlay()->activeSelf(); }
  bool CanEquip() { return Get<eng::Button>("Shop UI/Shop/Equip")->interactable; }
  void Select(int i) {
    // Without the wait, a selection straight after the opening or another selection could be
    // swallowed by the guard.
    Seconds(0.1f);  // past the double-press guard
    Shop().SelectItem(i);
  }
  // Returns the live slot by reference, so what a test writes is what the shop reads next.
  static SaveGame& Slot() { return SaveManager::GetCurrentSave(); }
};

TEST_F(BeeShopTest, TheRowsNameTheirRewardsAndTasksAndLockWhatIsNotEarned) {
  ShopScene();
  for (int b = 0; b < 8; ++b) Slot().savedBears[static_cast<std::size_t>(b)] = true;  // all of level 1
  // A single bear of the second level must not be enough for a reward, so row 0 stays the only one
  // unlocked.
  Slot().savedBears[8] = true;                                                          // one of level 2
  Play("hive");
  EXPECT_FALSE(Active("Shop UI/Shop")) << "closed at start";
  Shop().OpenShop();
  EXPECT_TRUE(Active("Shop UI/Shop"));
  const bool locked[] = {false, true, true, true, true, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Locked(i), locked[i]) << i;
  // No row has been selected yet: opening the shop by itself shows row 0 with its name, task and
  // button.
  EXPECT_EQ(Get<eng::Text>("Shop UI/Shop/Name")->text, Shop().requirements[0]->GetCosmetic()->GetName());
  EXPECT_EQ(Get<eng::Text>("Shop UI/Shop/Task")->text, "Free all 8 bears of Level 1");
  EXPECT_TRUE(CanEquip());
  // The ids follow the order of the rows, which is not ascending: 98 comes before 97.
  const int rewards[] = {98, 97, 99, 100, 101, 102};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Shop().requirements[static_cast<std::size_t>(i)]->_itemUnlockId, rewards[i]);
  Select(5);
  EXPECT_EQ(Get<eng::Text>("Shop UI/Shop/Task")->text, "Get a gold time on all 32 bears");
  EXPECT_FALSE(CanEquip());
}

TEST_F(BeeShopTest, LocksAreKeptForTheVisitWhileTheEquipButtonFollowsTheTaskAtEverySelection) {
  ShopScene();
  Play("hive");
  Shop().OpenShop();
  Select(4);
  EXPECT_FALSE(CanEquip());
  // This flag alone fulfils the task of row 4. It is set between two openings in the same scene,
  // where the mark stays locked but the next selection enables the button.
  Slot().finalBoss = true;
  Shop().CloseShop();
  Shop().OpenShop();
  EXPECT_TRUE(Locked(4)) << "the marks are not refreshed in the scene";
  Select(4);
  EXPECT_TRUE(CanEquip());
}

TEST_F(BeeShopTest, WearingAnEarnedRewardChangesTheSlotAndTakingItOffRestoresTheStartOutfit) {
  ShopScene();
  // The 3 makes the start outfit differ from an empty one, so the last check can tell restoring
  // from clearing.
  Slot().equipedCosmetics = {3, 0, 0, 0};
  Play("hive");
  Shop().OpenShop();
  EXPECT_FALSE(Active("Shop UI/Shop/Unequip")) << "nothing changed yet";
  Select(4);
  // Called directly, past the disabled button, so the method itself has to refuse an unearned
  // reward.
  Shop().EquipCosmeticSelection();
  EXPECT_EQ(Slot().equipedCosmetics, (std::vector<std::int32_t>{3, 0, 0, 0})) << "unearned: nothing";
  EXPECT_TRUE(Shop()._isShopOpen);

  Slot().finalBoss = true;
  // Selected again because the button takes up the task's new state at a selection, not when the
  // slot changes.
  Select(4);
  Shop().EquipCosmeticSelection();
  const Cosmetic* reward = Shop().requirements[4]->GetCosmetic();
  ASSERT_NE(reward, nullptr);
  // 101 is the unlock id of row 4. The slot keeps one entry per cosmetic type, so the reward's
  // type is the index.
  EXPECT_EQ(Slot().equipedCosmetics[static_cast<std::size_t>(reward->type)], 101);
  EXPECT_FALSE(Shop()._isShopOpen) << "the shop closes";

  Shop().OpenShop();
  EXPECT_TRUE(Active("Shop UI/Shop/Unequip"));
  Shop().ResetSkin();
  EXPECT_EQ(Slot().equipedCosmetics, (std::vector<std::int32_t>{3, 0, 0, 0}));
}

TEST_F(BeeShopTest, CancelClosesTheShopOnlyAQuarterSecondAfterItOpened) {
  ShopScene();
  Play("hive");
  Shop().OpenShop();
  EXPECT_FALSE(Shop()._canExit);
  // 0.3 s is just past the quarter second. Closing clears the flag again, so the next opening
  // starts barred as well.
  Seconds(0.3f);
  EXPECT_TRUE(Shop()._canExit);
  Shop().CloseShop();
  EXPECT_FALSE(Active("Shop UI/Shop"));
  EXPECT_FALSE(Shop()._canExit);
}

}  // namespace
}  // namespace twk::test
