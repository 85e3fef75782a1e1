#pragma once
// One save slot's progress. Field names are the keys of the save file, in stored order.
#include "game/core/save_layout.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SaveGame {
 public:
  static constexpr int StickerCount = save_layout::kStickerCount;

  bool emptySave = true;
  std::vector<bool> savedBears;             // per hub bear
  std::vector<std::int32_t> bestTimes;      // per hub bear, hundredths; 0 = none
  std::vector<bool> unlockCosmetics;        // per unlock id (catalogue size + 1)
  std::vector<std::int32_t> equipedCosmetics;  // hat, body, skin, companion; 0 = none
  std::vector<std::int32_t> bestCoins;      // per level
  std::vector<bool> coinDoors;              // per level
  std::vector<bool> unlockCinematic;        // per hub unlock cinematic
  std::vector<bool> stickers;               // level index L owns 3L to 3L + 2
  std::int32_t coins = 0;
  bool finalBoss = false;
  bool tutorial = true;
  std::int32_t missionLife = 3;
  std::int32_t missionTokens = 0;
  bool hasFinishedMission = false;
  bool daraderuzCutscene = true;
  std::int64_t timestamp = 0;               // local seconds since 1970-01-01
  std::vector<std::string> levelCoins;      // per level, '1' per coin found
  std::string hiveCoins = "0";

  // A new slot with the list lengths of the save layout.
  SaveGame();

  // Counts. Level index L counts from 0; an index outside the levels counts nothing.
  int GetSavedBearsCount() const;
  int GetSavedBearsCountInLevel(int levelIndex) const;
  int GetGoldBearsCount() const;
  int GetGoldBearsCountInLevel(int levelIndex) const;
  int GetCosmeticCount() const;
  int GetStickerCountInLevel(int levelIndex) const;
  int GetStickerCount() const;

  // Pads every list to the current lengths (never shortens) and reads worn ids that are not
  // catalogue items as none.
  void Upgrade();

  nlohmann::ordered_json ToJson() const;
  // Reads a stored slot: keys it lacks keep the new-slot values, unknown keys are ignored.
  // Nothing (and the reason) when a value has the wrong type or range.
  static std::optional<SaveGame> FromJson(const nlohmann::json& j, std::string* error);

 private:
  int GoldIn(std::size_t begin, std::size_t end) const;
};
