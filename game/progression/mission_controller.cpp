#include "game/progression/mission_controller.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(MissionController) {
  t.state("success", &MissionController::success);
  t.state("failed", &MissionController::failed);
  t.method("FailMission", &MissionController::FailMission);
  t.method("WinMission", &MissionController::WinMission);
}
