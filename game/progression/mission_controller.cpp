#include "game/progression/mission_controller.h"

#include "engine/core/reflect.h"
#include "game/core/game_manager.h"
#include "game/progression/mission_manager.h"

TWK_COMPONENT(MissionController) {
  t.state("success", &MissionController::success);
  t.state("failed", &MissionController::failed);
  t.method("FailMission", &MissionController::FailMission);
  t.method("WinMission", &MissionController::WinMission);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("MissionController", "instance", &MissionController::instance);
  return true;
}();

void MissionController::Awake() {
  instance = this;
  // A death in this level's mission fails it; the game manager then opens no game-over screen.
  GameManager::onPlayerDeath.Listen(*this, [this] {
    if (instance.get() == this && MissionManager::IsMissionValid()) FailMission();
  });
}
