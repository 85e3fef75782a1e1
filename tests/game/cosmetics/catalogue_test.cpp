// The cosmetics catalogue: counts, keys, lists and the wardrobe order.
#include "game/core/language_manager.h"
#include "game/cosmetics/cosmetics_manager.h"
#include "support/fixture.h"

#include <map>
#include <set>

using R = Cosmetic::Rarity;
using T = Cosmetic::CosmeticType;
using twk::test::RuntimeTest;

// Pins down the contents and the order of the catalogue that CosmeticsManager::Init builds. Init
// sorts the wardrobe list by translated name, so a test that cares about names writes its
// resources, and picks its language, before calling it. The tests then read the static lists or
// look items up by id, and compare ids instead of names. Both managers keep static state, so each
// test starts and ends with them reset.
class CatalogueTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    LanguageManager::Reset();
    CosmeticsManager::Reset();
  }
  void TearDown() override {
    CosmeticsManager::Reset();
    LanguageManager::Reset();
    RuntimeTest::TearDown();
  }
};

TEST_F(CatalogueTest, HoldsEachIdOnceWithTheCountsBySlotAndRarity) {
  CosmeticsManager::Init();
  ASSERT_EQ(CosmeticsManager::Count(), 102);
  std::set<int> ids;
  std::map<std::pair<T, R>, int> bySlot;
  std::map<R, int> byRarity;
  for (const Cosmetic* c : CosmeticsManager::cosmeticList) {
    ids.insert(c->unlockId);
    ++bySlot[{c->type, c->rarity}];
    ++byRarity[c->rarity];
    // A price in this currency is present exactly when the item is of that rarity; the check fails
    // in both directions.
    EXPECT_EQ(c->vererezizPrice != 0, c->rarity == R::Verereziz) << c->unlockId;
  }
  // 102 distinct ids with a smallest of 1 and a largest of 102 leave no gap, so each number in the
  // range is used once.
  EXPECT_EQ(ids.size(), 102u);
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), 102);
  EXPECT_EQ(byRarity[R::Common], 39);
  EXPECT_EQ(byRarity[R::Rare], 28);
  EXPECT_EQ(byRarity[R::Epic], 14);
  EXPECT_EQ(byRarity[R::Verereziz], 10);
  EXPECT_EQ(byRarity[R::Special], 5);
  EXPECT_EQ(byRarity[R::Hive], 6);
  // Rows are slots and columns are rarities, both in enum order. The columns add up to the totals
  // above, for example 19 + 11 + 6 + 3 = 39 Common, and the rows to 50, 24, 15 and 13, which make
  // 102.
  const int expected[4][6] = {{19, 16, 7, 5, 2, 1}, {11, 5, 0, 2, 2, 4}, {6, 2, 4, 1, 1, 1}, {3, 5, 3, 2, 0, 0}};
  for (int s = 0; s < 4; ++s)
    for (int r = 0; r < 6; ++r)
      EXPECT_EQ((bySlot[{static_cast<T>(s), static_cast<R>(r)}]), expected[s][r]) << s << "," << r;
}

TEST_F(CatalogueTest, LooksUpByIdAndNamesItemsByPaddedKeys) {
  CosmeticsManager::Init();
  // Ids start at 1, so 0 and 103 are the nearest misses on either side and give null.
  EXPECT_EQ(CosmeticsManager::GetFromUnlockId(0), nullptr);
  EXPECT_EQ(CosmeticsManager::GetFromUnlockId(103), nullptr);
  EXPECT_EQ(CosmeticsManager::GetFromUnlockId(5)->GetNameKey(), "cosmetic_005");
  EXPECT_EQ(CosmeticsManager::GetFromUnlockId(102)->GetNameKey(), "cosmetic_102");
  EXPECT_EQ(CosmeticsManager::GetFromUnlockId(5)->GetName(), "cosmetic_005");  // no translation

  // Gives null both for an unknown id and for an item of another class, such as the prefab item 83
  // below.
  auto simple = [](int id) { return dynamic_cast<const SimpleCosmetic*>(CosmeticsManager::GetFromUnlockId(id)); };
  ASSERT_NE(simple(82), nullptr);
  // One material serves two slots: the same look exists as a skin and as a companion.
  EXPECT_EQ(simple(82)->material, simple(93)->material);
  EXPECT_EQ(simple(82)->type, T::Skin);
  EXPECT_EQ(simple(93)->type, T::Vureze);
  for (int id : {33, 34, 38, 47, 53}) EXPECT_EQ(simple(id)->model, "shirt") << id;
  EXPECT_TRUE(simple(14)->model.empty());
  EXPECT_EQ(simple(13)->hideMode, SimpleCosmetic::HideBodyMode::HideBody);
  std::set<int> player;
  for (const Cosmetic* c : CosmeticsManager::cosmeticList)
    if (auto* s = dynamic_cast<const SimpleCosmetic*>(c); s && s->isPlayerMaterial) player.insert(c->unlockId);
  EXPECT_EQ(player, (std::set<int>{10, 13, 15, 16, 28, 41, 46, 63}));

  auto* hat = dynamic_cast<const PrefabCosmetic*>(CosmeticsManager::GetFromUnlockId(83));
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(hat->prefab, "Prefabs/Football Hat");
  EXPECT_EQ(hat->preview, "Prefabs/Football Hat Preview");
  EXPECT_EQ(hat->vererezizPrice, 10);
}

TEST_F(CatalogueTest, RarityListsAreInIdOrderAndASecondInitChangesNothing) {
  // By name, item 9 would come before item 4. The rarity list still has 4 first, which shows that
  // it follows ids while the wardrobe list follows names.
  assets.Write("Languages/english", "cosmetic_004\tZebra\ncosmetic_009\tAardvark\n");
  CosmeticsManager::Init();
  const auto& rare = CosmeticsManager::rarityLists[static_cast<int>(R::Rare)];
  ASSERT_GE(rare.size(), 5u);
  std::vector<int> first;
  for (int i = 0; i < 5; ++i) first.push_back(rare[static_cast<std::size_t>(i)]->unlockId);
  EXPECT_EQ(first, (std::vector<int>{4, 9, 22, 24, 25}));
  for (std::size_t r = 0; r < 5; ++r)
    for (const Cosmetic* c : CosmeticsManager::rarityLists[r]) EXPECT_EQ(static_cast<std::size_t>(c->rarity), r);

  // The copy holds pointers, so equality later means the same item objects in the same places, not
  // merely equal contents.
  const auto before = CosmeticsManager::cosmeticList;
  CosmeticsManager::Init();
  EXPECT_EQ(CosmeticsManager::cosmeticList, before);
}

TEST_F(CatalogueTest, WardrobeOrderIsSlotThenRarityThenNameWithTiesInIdOrder) {
  // Rare hats 4 and 9 swap by name; the untranslated rest sort by their keys, i.e. by id.
  assets.Write("Languages/english", "cosmetic_004\tzebra hat\ncosmetic_009\tAardvark eyes\n");
  CosmeticsManager::Init();
  const auto& list = CosmeticsManager::cosmeticList;
  // Comparing neighbours is enough to prove the order of the whole list. Rarity is compared inside
  // one slot, because it starts over when the slot changes.
  for (std::size_t i = 1; i < list.size(); ++i) {
    const Cosmetic* a = list[i - 1];
    const Cosmetic* b = list[i];
    ASSERT_LE(a->type, b->type);
    if (a->type == b->type) {
      ASSERT_LE(a->rarity, b->rarity);
    }
  }
  std::vector<int> rareHats;
  for (const Cosmetic* c : list)
    if (c->type == T::Hat && c->rarity == R::Rare) rareHats.push_back(c->unlockId);
  // "Aardvark eyes" < "cosmetic_..." < "zebra hat", letter case aside.
  EXPECT_EQ(rareHats.front(), 9);
  EXPECT_EQ(rareHats.back(), 4);
  // Items 22 and 24 are Rare too but sit in other slots, so 25 has the lowest key among the
  // untranslated Rare hats.
  EXPECT_EQ(rareHats[1], 25);
  EXPECT_EQ(list.front()->unlockId, 1);  // first Common hat by key
}

TEST_F(CatalogueTest, RandomIndexFromSlotDrawsThatSlotAndRefusesOthers) {
  CosmeticsManager::Init();
  // The draw is random, so one correct result would prove little; fifty make a draw from a wrong
  // slot likely to show.
  for (int i = 0; i < 50; ++i) {
    const int id = CosmeticsManager::GetRandomIndexFromSlot(2);
    ASSERT_GE(id, 1);
    ASSERT_LE(id, 100);
    EXPECT_EQ(CosmeticsManager::GetFromUnlockId(id)->type, T::Skin);
  }
  // The slots are numbered 0 to 3. A number just outside on either side gives -1, which is no
  // item's id.
  EXPECT_EQ(CosmeticsManager::GetRandomIndexFromSlot(4), -1);
  EXPECT_EQ(CosmeticsManager::GetRandomIndexFromSlot(-1), -1);
}

TEST_F(CatalogueTest, WardrobeNamesSortInTheLanguagesOwnTextOrder) {
  // Bytes put "É" (0xC3 0x89) after every plain letter; French puts it with "E".
  assets.Write("Languages/english", "cosmetic_052\tSkeleton\n");
  // The literals are split after \x89 because the c of "charpe" is a hex digit and would be read
  // as part of the escape.
  assets.Write("Languages/french", "cosmetic_052\tSquelette\ncosmetic_095\t\xC3\x89" "charpe rouge\ncosmetic_096\t\xC3\x89" "charpe bleue\n"
                                   "cosmetic_066\tcouche\ncosmetic_017\tN\xC5\x93ud papillon\n");
  // Must come before Init, since the list is sorted by the names of the language in force at that
  // moment.
  LanguageManager::SetLanguage(LanguageManager::Language::French);
  CosmeticsManager::Init();
  std::vector<int> order;
  for (const Cosmetic* c : CosmeticsManager::cosmeticList)
    if (c->type == T::Body && c->rarity == R::Common)
      if (c->unlockId == 52 || c->unlockId == 95 || c->unlockId == 96 || c->unlockId == 66 || c->unlockId == 17)
        order.push_back(c->unlockId);
  // couche < Écharpe bleue < Écharpe rouge < Nœud papillon < Squelette: case and accents aside.
  EXPECT_EQ(order, (std::vector<int>{66, 96, 95, 17, 52}));
}
