#pragma once
// The object names and paths the daily missions reach in the scenes, named once.
namespace mission_paths {
// The level's mission root and its children.
inline constexpr const char* kMissions = "Missions";
inline constexpr const char* kMissionPrefix = "Mission_";  // followed by the mission id
inline constexpr const char* kWinCoin = "Win Coin";
// The level's normal content, hidden while a mission runs.
inline constexpr const char* kNormalContent[] = {"Cages", "Coins", "NPCs", "Enemies", "Hearts", "Level 1 Tutorial",
                                                 "Stickers"};
// Below the GameManager object.
inline constexpr const char* kEndMission = "Canvas/End Mission";
inline constexpr const char* kEndMissionHub = "Buttons/Hub";
inline constexpr const char* kEndMissionTime = "Buttons/Time";
inline constexpr const char* kMissionFailed = "Canvas/Mission Failed";
inline constexpr const char* kFailedLife = "Life";
inline constexpr const char* kFailedRetry = "Retry";
// The level's own paper planes, which a ring course replaces with its own.
inline constexpr const char* kLevelPlanes[] = {"Paper Plane (stairs)", "Paper Plane (bedroom)"};
// The music track of a mission.
inline constexpr const char* kMissionTrack = "Mission";
}  // namespace mission_paths
