#include "game/progression/hub_manager.h"

#include "engine/core/reflect.h"
#include "game/core/games_service_manager.h"
#include "game/core/language_manager.h"

#include <fmt/format.h>

TWK_COMPONENT(HubManager) {}

[[maybe_unused]] static const bool kHubStatics = [] {
  eng::RegisterStatic("HubManager", "respawnPoint", &HubManager::respawnPoint);
  return true;
}();

int NPCBearData::nextBearId = 1;

NPCBearData::NPCBearData(int goldTime_, int headItem_, int bodyItem_, int skin_)
    : bearId(nextBearId++), goldTime(goldTime_), headItem(headItem_), bodyItem(bodyItem_), skin(skin_) {}

std::string NPCBearData::GetNameKey() const { return fmt::format("char_bear_{:02}", bearId); }

std::string NPCBearData::GetName() const { return LanguageManager::GetText(GetNameKey()); }

bool NPCBearData::IsGold(int bestTime) const {
  return bestTime > 0 && static_cast<float>(bestTime) / 100.0f < static_cast<float>(goldTime);
}

// Defined after nextBearId in this file, so the counter is set before the rows are built.
const std::array<NPCBearData, HubManager::BearCount> HubManager::bearsData = {{
    // level 1
    {75, 0, 0, 0}, {20, 2, 34, 0}, {25, 27, 0, 0}, {360, 7, 88, 0},
    {25, 23, 17, 74}, {20, 3, 75, 74}, {35, 65, 66, 73}, {30, 11, 0, 0},
    // level 2
    {120, 0, 0, 14}, {30, 62, 96, 14}, {25, 13, 15, 14}, {300, 30, 53, 14},
    {35, 23, 33, 14}, {15, 3, 95, 14}, {25, 44, 0, 14}, {40, 11, 0, 14},
    // level 3
    {115, 0, 0, 39}, {35, 5, 0, 39}, {35, 0, 87, 39}, {570, 57, 52, 14},
    {45, 12, 33, 39}, {40, 6, 0, 39}, {25, 10, 0, 39}, {55, 1, 16, 39},
    // level 4
    {195, 65, 66, 0}, {105, 65, 66, 22}, {45, 65, 24, 14}, {540, 65, 66, 74},
    {35, 4, 66, 0}, {50, 65, 66, 39}, {35, 65, 66, 71}, {40, 65, 66, 35},
}};

bool HubManager::IsGoldBear(int bearIndex, int bestTime) {
  if (bearIndex < 0 || bearIndex >= BearCount) return false;
  return bearsData[static_cast<std::size_t>(bearIndex)].IsGold(bestTime);
}

void HubManager::SetBearLeaderboard(int bearID, int time) {
  if (bearID < 0 || bearID >= BearCount) return;
  GamesServiceManager::PostToLeaderboard(fmt::format("leaderboard_bear_{:02}", bearID), time);
}
