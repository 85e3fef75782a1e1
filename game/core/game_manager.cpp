#include "game/core/game_manager.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/core/save_manager.h"
#include "game/ui/ui_nav_manager.h"

TWK_COMPONENT(GameManager) { t.field("playerUI", &GameManager::playerUI); }

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("GameManager", "currentLevel", &GameManager::currentLevel);
  eng::RegisterStatic("GameManager", "pause", &GameManager::pause);
  return true;
}();

UINavManager* GameManager::GetNavManager() {
  GameManager* gm = instance.get();
  return gm ? gm->GetComponent<UINavManager>() : nullptr;
}

std::uint8_t GameManager::GetLevelSuffix() {
  if (currentLevel.empty()) return 0;
  const char c = currentLevel.back();
  return c >= '0' && c <= '9' ? static_cast<std::uint8_t>(c - '0') : 0;
}

int GameManager::GetSavedBearCountInCurrentLevel() {
  return SaveManager::GetCurrentSave().GetSavedBearsCountInLevel(static_cast<int>(GetLevelSuffix()) - 1);
}
