#pragma once
// The daily missions. So far only the fixed table, the running mission and its queries.
#include "engine/core/component.h"

#include <array>
#include <string>

struct MissionData {
  std::string display;  // title key; also names the mission's kind
  int targetLevel;      // 1 to 4
  bool requireTimer;    // the level timer is shown
};

class MissionManager : public eng::Component {
 public:
  static constexpr int MissionCount = 11;
  // Row index = mission id.
  static const std::array<MissionData, MissionCount> missions;
  // The running mission's id; -1 = none.
  static inline int currentMission = -1;

  static bool IsMissionRunning();
  // A mission runs and is played in the running scene's level.
  static bool IsMissionValid();
  static bool MissionRequiresTimer();
  // The running mission's key; "" when none runs.
  static std::string GetMissionType();

  // Fills the mission giver's panel when the hub opens it; nothing yet.
  void OnOpenUI() {}

 private:
  // The running mission's row; none for -1 or an id outside the table.
  static const MissionData* Current();
};
