#include "game/ui/main_menu_controller.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/core/ads_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_loader.h"
#include "game/core/save_manager.h"

TWK_COMPONENT(MainMenuController) {
  t.field("_navManager", &MainMenuController::_navManager);
  t.field("levelLoaderPrefab", &MainMenuController::levelLoaderPrefab);
  t.field("adsManagerPrefab", &MainMenuController::adsManagerPrefab);
}

void MainMenuController::Start() {
  GameManager::InitGame();
  if (!LevelLoader::isInit && !LevelLoader::instance && !levelLoaderPrefab.empty())
    eng::World().Instantiate(levelLoaderPrefab);
  if (!AdsManager::instance && !adsManagerPrefab.empty()) eng::World().Instantiate(adsManagerPrefab);
}

void MainMenuController::Update() {
  // A frame after the start, so the new loading screen has hidden itself for the title first.
  if (started_ || LevelLoader::isLoading) return;
  started_ = true;
  SaveManager::SetCurrentSave(0);
  eng::Time::setTimeScale(1);
  LevelLoader::LoadLevel("hub");
}
