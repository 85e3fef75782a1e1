// The shop offer of a six-hour period and the case draws.
#include "cosmetics_fixture.h"

#include <set>
#include <vector>

using twk::test::CosmeticsTest;

namespace {

// Keeps the order of the items, so comparing two id lists also compares which slot each item was
// offered in.
std::vector<int> Ids(const std::vector<const Cosmetic*>& items) {
  std::vector<int> out;
  for (const Cosmetic* c : items) out.push_back(c->unlockId);
  return out;
}

// The case draw's generator, playing a script of values.
std::vector<int> script;
std::size_t next = 0;
// Past the script's end it reports a failure but still returns min, so the drawing code gets a
// value in its range. The upper bound max is exclusive, as in the index draws over a list's size.
int Scripted(int min, int max) {
  EXPECT_LT(next, script.size()) << "more draws than scripted";
  const int v = next < script.size() ? script[next++] : min;
  EXPECT_GE(v, min);
  EXPECT_LT(v, max);
  return v;
}

}  // namespace

TEST_F(CosmeticsTest, XorShiftReplacesAZeroStateWithTheSaltAndAdvances) {
  // Xorshift maps zero to zero, so a zero state would never leave it; here the salt must come back
  // as both the result and the new state. From 1 the shifts give 1 ^ (1 << 13) = 8193, then 8193 ^
  // (8193 << 5) = 270369.
  CosmeticsManager::randomState = 0;
  EXPECT_EQ(CosmeticsManager::XorShift32(), 213549956u);
  EXPECT_EQ(CosmeticsManager::randomState, 213549956u);
  CosmeticsManager::randomState = 1;
  EXPECT_EQ(CosmeticsManager::XorShift32(), 270369u);
}

TEST_F(CosmeticsTest, OffersOfKnownPeriodsMatchTheirWorkedExamples) {
  const struct {
    std::uint32_t period;
    std::vector<int> offer;
  } cases[] = {
      {0, {74, 40, 10, 34, 35, 62, 70, 87}},
      {81816, {33, 8, 45, 6, 53, 51, 56, 83}},  // local 2026-01-01, 00:00 to 06:00
      {81817, {30, 60, 95, 54, 25, 59, 18, 86}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ids(CosmeticsManager::GenerateShopList(c.period)), c.offer) << "period " << c.period;
    // Overwriting the shared state shows that an offer depends on its period alone and not on
    // earlier draws.
    CosmeticsManager::randomState = 12345;  // whatever happened between two calls
    EXPECT_EQ(Ids(CosmeticsManager::GenerateShopList(c.period)), c.offer) << "period " << c.period << " again";
  }
}

TEST_F(CosmeticsTest, ACycleOfFourteenPeriodsOffersEveryItemOnSale) {
  for (std::uint32_t k : {0u, 5844u}) {  // the first cycle and the one of 2026-01-01
    std::set<int> seen;
    // For k = 5844 the cycle begins at 14 * 5844 = 81816. Its 14 offers have 4 * 14 = 56 places
    // for 39 Common items but exactly 28 for 28 Rare and 14 for 14 Epic, so one repeated Rare or
    // Epic item would lower the count of distinct ids.
    for (std::uint32_t p = 14 * k; p < 14 * k + 14; ++p) {
      const auto offer = CosmeticsManager::GenerateShopList(p);
      ASSERT_EQ(offer.size(), 8u);
      const int rarities[] = {0, 0, 0, 0, 1, 1, 2, 3};
      for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(static_cast<int>(offer[i]->rarity), rarities[i]);
      for (const Cosmetic* c : offer) seen.insert(c->unlockId);
    }
    EXPECT_EQ(seen.size(), 91u) << "39 + 28 + 14 + 10 items, cycle " << k;
  }
}

TEST_F(CosmeticsTest, CaseDrawsPickTheRarityByTheFirstNumberAndRedrawAnOwnedItemOnACoinFlip) {
  CosmeticsManager::caseRandomRange = &Scripted;
  SaveGame& save = SaveManager::GetCurrentSave();
  const auto& lists = CosmeticsManager::rarityLists;
  const struct {
    std::vector<int> draws;
    int expected;
  } cases[] = {
      {{70, 0}, lists[0][0]->unlockId},          // 70: Common
      {{71, 3}, lists[1][3]->unlockId},          // 71: Rare
      {{95, 27}, lists[1][27]->unlockId},        // 95: Rare
      {{96, 13}, lists[2][13]->unlockId},        // 96: Epic
      {{0, 1, 1, 96, 2}, lists[2][2]->unlockId},  // owned Common 1, flip 1: drawn again
      {{0, 1, 0}, lists[0][1]->unlockId},        // owned, flip 0: kept
  };
  // A coin flip is drawn only when the picked item is owned. A flip of 1 starts over with a new
  // rarity draw, so {0, 1, 1, 96, 2} goes from an owned Common to an Epic.
  save.unlockCosmetics[static_cast<std::size_t>(lists[0][1]->unlockId)] = true;
  for (const auto& c : cases) {
    script = c.draws;
    next = 0;
    const Cosmetic* drop = CosmeticsManager::GetRandomDrop();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->unlockId, c.expected);
    // Scripted reports draws beyond the script; this catches a drop that used too few.
    EXPECT_EQ(next, script.size()) << "every scripted draw used";
  }
}

TEST_F(CosmeticsTest, ACaseForASlotOwningEverythingStillEnds) {
  SaveGame& save = SaveManager::GetCurrentSave();
  // With everything owned no draw can land on a new item, so only a flip that keeps the item ends
  // the redrawing.
  std::fill(save.unlockCosmetics.begin(), save.unlockCosmetics.end(), true);
  for (int i = 0; i < 50; ++i) EXPECT_NE(CosmeticsManager::GetRandomDrop(), nullptr);
}
