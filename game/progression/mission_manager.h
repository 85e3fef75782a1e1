#pragma once
// The daily missions, hub side: the fixed table of eleven missions, the running mission that a
// start in the hub carries into its level, the mission of the day (the day turns at 10:00), the
// giver's panel with its lives and tokens, and the start, which pays nothing here: the level's
// controller takes the life once the level has loaded.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <array>
#include <cstdint>
#include <string>

namespace eng {
class Object;
class Text;
}  // namespace eng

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
  // The running mission's id; -1 = none. The hub's service clears it when it starts.
  static inline int currentMission = -1;
  static inline eng::Handle<MissionManager> instance;
  // Lives the advert reward sets.
  static constexpr int kRewardLives = 5;
  static inline const char* const kTrailerUrl = "https://tumblewick.example/missions-trailer";

  eng::Handle<eng::Object> shopUI;  // the giver's panel ("Start Mission", "Headset Ad", "Debug button")
  eng::Handle<eng::Text> missionNameDisplay;
  eng::Handle<eng::Text> missionHelpDisplay;
  eng::Handle<eng::Text> lifeDisplay;
  eng::Handle<eng::Text> tokenDisplay;

  // The mission of the current mission day; reads the clock when no hub has set the date yet.
  static int GetTodayMission();
  // The mission of local day `day` at `secondsInDay`: before 10:00 the previous day's.
  static int MissionOfDay(std::int64_t day, int secondsInDay);

  static bool IsMissionRunning();
  // A mission runs and is played in the running scene's level.
  static bool IsMissionValid();
  static bool MissionRequiresTimer();
  // The running mission's key; "" when none runs.
  static std::string GetMissionType();
  // The running mission's row; none for -1 or an id outside the table.
  static const MissionData* Current();

  // Sets the running mission and loads its level; an id outside the table does nothing.
  void StartMission(int missionId);
  // "Start Mission": today's mission with a life left, else the offer of lives for an advert.
  void PlayButton();
  // Fills the panel (the hub calls it when it opens the giver's panel).
  void OnOpenUI();
  // The "missionLife" reward: five lives, written at once so a granted life is never lost.
  void GiveMissionLife();
  void ShowTrailer();
  // Development: replays the introduction and starts the given mission.
  void DebugMission(int missionId);

  void Awake() override;
  void OnDestroy() override;
};
