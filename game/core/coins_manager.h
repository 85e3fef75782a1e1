#pragma once
// The scene's coins and the slot's banked total. So far only the counting and banking that the
// loading screen and the shops use; the counter display and the found-coin record come later.
#include "game/core/singleton_behavior.h"

#include <array>

class CoinsManager : public SingletonBehavior<CoinsManager> {
 public:
  static constexpr std::array<int, 4> CoinsPerLevel{150, 150, 150, 200};

  // Coins collected in this scene visit, not yet banked.
  int _currentCoinCount = 0;

  // Banks the scene's coins into the slot (twice after a double-coins reward) and commits.
  void SaveCoins();
  // The slot's total grows by n; commits.
  static void AddTotalCoinCount(int n);
  // Only when the total holds n; commits. Otherwise nothing.
  static void SubTotalCoinCount(int n);
  static int GetTotalCoinCount();
  static bool CanBuy(int price) { return GetTotalCoinCount() >= price; }
  int GetCurrentCoinCount() const { return _currentCoinCount; }
};
