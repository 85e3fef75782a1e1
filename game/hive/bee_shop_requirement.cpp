/*
 * Answers for each row of the shop whether its task is done, reading the current save on every
 * call, and builds its texts from translation keys. No result is stored, so a changed save or
 * language shows at the next call.
 */
#include "game/hive/bee_shop_requirement.h"

#include "game/core/language_manager.h"
#include "game/core/save_manager.h"
#include "game/cosmetics/cosmetics_manager.h"

std::string BeeShopRequirement::ToString() const { return LanguageManager::GetText(unlockText); }

const Cosmetic* BeeShopRequirement::GetCosmetic() const { return CosmeticsManager::GetFromUnlockId(_itemUnlockId); }

std::string SaveBearRequirement::ToString() const {
  std::string text = LanguageManager::GetText(unlockText);
  const std::string level = LanguageManager::GetText(_levelName);
  // Swaps the first {0} for the level's name; a translation without the marker is returned as it
  // is.
  if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, level);
  return text;
}

bool SaveBearRequirement::IsUnlocked() const { return SaveManager::GetCurrentSave().GetSavedBearsCountInLevel(_levelID) > 7; }

bool FinishGameRequirement::IsUnlocked() const { return SaveManager::GetCurrentSave().finalBoss; }

bool GoldBearsRequirement::IsUnlocked() const {
  const SaveGame& slot = SaveManager::GetCurrentSave();
  return slot.GetGoldBearsCount() >= static_cast<int>(slot.savedBears.size());
}

// Order matters, as the shop uses a row's position as its tile number. Level ids start at 0, so id
// 0 goes with ui_level1, and the reward ids do not follow the row order.
std::vector<std::unique_ptr<BeeShopRequirement>> BeeShopRequirement::DefaultRows() {
  std::vector<std::unique_ptr<BeeShopRequirement>> rows;
  rows.push_back(std::make_unique<SaveBearRequirement>(98, 0, "ui_level1"));
  rows.push_back(std::make_unique<SaveBearRequirement>(97, 1, "ui_level2"));
  rows.push_back(std::make_unique<SaveBearRequirement>(99, 2, "ui_level3"));
  rows.push_back(std::make_unique<SaveBearRequirement>(100, 3, "ui_level4"));
  rows.push_back(std::make_unique<FinishGameRequirement>(101));
  rows.push_back(std::make_unique<GoldBearsRequirement>(102));
  return rows;
}
