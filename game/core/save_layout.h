#pragma once
// The fixed lengths of a save slot's lists and the gold time of each hub bear, which the slot's
// gold counts read. They live below the hub, the wardrobe and the cinematics, which size their own
// tables from them, so the save record needs none of those.
#include <array>

namespace save_layout {
inline constexpr int kBearCount = 32;      // hub bears, one row each of `savedBears`, `bestTimes`
inline constexpr int kBearsPerLevel = 8;   // level L owns bear rows 8L to 8L + 7
inline constexpr int kLevelCount = kBearCount / kBearsPerLevel;
inline constexpr int kCosmeticCount = 102;                    // unlock ids 1 to 102
inline constexpr int kCosmeticFlagCount = kCosmeticCount + 1;  // `unlockCosmetics`, index 0 unused
inline constexpr int kWornSlotCount = 4;                      // hat, body, skin, companion
inline constexpr int kUnlockCinematicCount = 5;               // hub area-unlock cinematics
inline constexpr int kStickerCount = 15;                      // level L owns 3L to 3L + 2
inline constexpr int kStickersPerLevel = 3;

// Gold time of each hub bear in whole seconds, in bear row order.
inline constexpr std::array<int, kBearCount> kBearGoldTimes = {
    75,  20,  25, 360, 25, 20, 35, 30,  // level 1
    120, 30,  25, 300, 35, 15, 25, 40,  // level 2
    115, 35,  35, 570, 45, 40, 25, 55,  // level 3
    195, 105, 45, 540, 35, 50, 35, 40,  // level 4
};

// A best time (hundredths) beats the gold time; a bear never timed (0) is never gold.
inline bool IsGoldTime(int bestTime, int goldTime) {
  return bestTime > 0 && static_cast<float>(bestTime) / 100.0f < static_cast<float>(goldTime);
}

// The gold test for bear row `bearIndex`; false outside the table.
inline bool IsGoldBear(int bearIndex, int bestTime) {
  if (bearIndex < 0 || bearIndex >= kBearCount) return false;
  return IsGoldTime(bestTime, kBearGoldTimes[static_cast<std::size_t>(bearIndex)]);
}
}  // namespace save_layout
