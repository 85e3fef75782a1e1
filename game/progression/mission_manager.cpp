#include "game/progression/mission_manager.h"

#include "engine/core/reflect.h"
#include "game/core/game_manager.h"
#include "game/progression/mission_cinematic.h"

#include <cstdint>

TWK_COMPONENT(MissionManager) {}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("MissionManager", "currentMission", &MissionManager::currentMission);
  eng::RegisterStaticReset("MissionCinematic", "playCinematic", &MissionCinematic::playCinematic);
  return true;
}();

const std::array<MissionData, MissionManager::MissionCount> MissionManager::missions = {{
    {"mission_lava", 1, false},
    {"mission_airplane", 3, false},
    {"mission_egg", 2, true},
    {"mission_parkour", 3, false},
    {"mission_electricity", 4, false},
    {"mission_lava", 2, false},
    {"mission_egg", 1, true},
    {"mission_flooding", 3, false},
    {"mission_airplane", 4, false},
    {"mission_parkour", 2, false},
    {"mission_race", 3, true},
}};

const MissionData* MissionManager::Current() {
  if (currentMission < 0 || currentMission >= MissionCount) return nullptr;
  return &missions[static_cast<std::size_t>(currentMission)];
}

bool MissionManager::IsMissionRunning() { return currentMission != -1; }

bool MissionManager::IsMissionValid() {
  const MissionData* m = Current();
  return m && static_cast<std::uint8_t>(m->targetLevel) == GameManager::GetLevelSuffix();
}

bool MissionManager::MissionRequiresTimer() {
  const MissionData* m = Current();
  return m && m->requireTimer;
}

std::string MissionManager::GetMissionType() {
  const MissionData* m = Current();
  return m ? m->display : std::string();
}
