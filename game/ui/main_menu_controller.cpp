#include "game/ui/main_menu_controller.h"

#include "engine/audio/audio.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/core/ads_manager.h"
#include "game/core/game_manager.h"
#include "game/core/health_manager.h"
#include "game/core/level_loader.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(MainMenuController) {
  t.field("_navManager", &MainMenuController::_navManager);
  t.field("levelLoaderPrefab", &MainMenuController::levelLoaderPrefab);
  t.field("adsManagerPrefab", &MainMenuController::adsManagerPrefab);
  t.field("startButton", &MainMenuController::startButton);
  t.method("StartGame", &MainMenuController::StartGame);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("MainMenuController", "autoStarted", &MainMenuController::autoStarted);
  return true;
}();

void MainMenuController::Start() {
  GameManager::InitGame();
  if (!LevelLoader::isInit && !LevelLoader::instance && !levelLoaderPrefab.empty())
    eng::World().Instantiate(levelLoaderPrefab);
  if (!AdsManager::instance && !adsManagerPrefab.empty()) eng::World().Instantiate(adsManagerPrefab);
  // The loading screen leaves the sound down for the title to raise.
  eng::Audio::setMasterVolume(1);
  if (UINavManager* nav = GetNavManager(); nav && startButton) nav->SetSelectedObject(startButton.get(), false);
}

void MainMenuController::Update() {
  // A frame after the start, so the new loading screen has hidden itself for the title first.
  if (!waited_) {
    waited_ = true;
    return;
  }
  if (autoStarted) return;
  autoStarted = true;
  StartGame();
}

void MainMenuController::StartGame() {
  if (LevelLoader::isLoading) return;
  SaveManager::SetCurrentSave(0);
  // Slot A is a normal save: six hearts belong to it; a speedrun slot would start without them.
  SaveManager::speedrunSave = false;
  HealthManager::doubleLife = true;
  eng::Time::setTimeScale(1);
  LevelLoader::LoadLevel(scenes::kHub);
}

void MainMenuController::Create2DSound(const eng::AudioClipPtr&, float, float, float) {}
