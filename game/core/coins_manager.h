#pragma once
// The scene's coins, the coin counter of the heads-up display, the combo pitch of the coin sound,
// each level's found-coin record and the slot's banked total. The scene's coins are the children
// of this object, in order; a coin's index among them is its coin id.
#include "engine/core/handle.h"
#include "engine/math/curve.h"
#include "engine/render/material.h"
#include "game/core/singleton_behavior.h"

#include <array>
#include <string>
#include <vector>

namespace eng {
class Animator;
class Text;
}  // namespace eng

class CoinsManager : public SingletonBehavior<CoinsManager> {
 public:
  // Coins collected in this scene visit, not yet banked.
  int _currentCoinCount = 0;
  static constexpr std::array<int, 4> CoinsPerLevel{150, 150, 150, 200};
  // The scene keeps a found-coin record (false in the hub and the arcade).
  bool isLevel = true;
  eng::MaterialRef ghostCoinMaterial;  // scene: how an already-found coin is drawn
  eng::Handle<eng::Animator> _coinCounterAnimator;
  eng::Handle<eng::Text> _coinCounterDisplay;
  float _lastCollectedCoinTime = 0;
  float animationDuration = 0.4f;
  eng::Curve coinNumberCurve;  // scene: height of the digit bounce over the normalised duration
  int _coinsComboCount = 0;
  float _coinComboDelay = 2;
  std::vector<int> _startAngles;  // per coin, its spin offset in whole degrees
  // Common spin angle in degrees. Kept fractional: a step rounded every frame stalls once frames
  // are shorter than 1/320 s.
  float _angleOffset = 0;
  int _remainingCoins = 0;
  std::string _saveString;  // this level's found-coin record
  int _coinsSavedByApplicationPause = 0;

  // Called by a coin when collected.
  void OnCoinCollected(int coinId);
  // Percent: 90 + 2.5 per coin of the combo.
  float GetCoinSFXPitch() const { return 90.0f + 2.5f * static_cast<float>(_coinsComboCount); }
  // Banks the scene's coins into the slot (twice after a double-coins reward) and commits.
  void SaveCoins();
  // The slot's total grows by n; commits.
  static void AddTotalCoinCount(int n);
  // Only when the total holds n; commits. Otherwise nothing.
  static void SubTotalCoinCount(int n);
  static int GetTotalCoinCount();
  static bool CanBuy(int price) { return GetTotalCoinCount() >= price; }
  // This visit's coins, plus the banked total in the hub.
  int GetDisplayedCount() const;
  void UpdateCoinDisplay();
  // New spin offsets and the count of active coins.
  void UpdateCoinsAnimation();
  // Removes the coins from the last one down to index preservedCoins.
  void RemoveAllCoins(int preservedCoins);
  int GetMaxCoinsCount() const;
  int GetCurrentCoinCount() const { return _currentCoinCount; }
  int GetRemainingCoins() const { return _remainingCoins; }
  // Found coins of a level (index 0 to 3) / of the hive in the current slot.
  static int GetCollectedCoinsInLevel(int levelIndex);
  static int GetCollectedCoinsInHive();

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;

 private:
  // The slot's record this scene reads and writes; null where the scene has none (level 0).
  std::string* SlotRecord() const;
  bool bounced_ = false;  // the label's glyphs were raised last frame
};
