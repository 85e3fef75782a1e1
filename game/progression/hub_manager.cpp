#include "game/progression/hub_manager.h"

#include "engine/core/reflect.h"
#include "game/core/games_service_manager.h"
#include "game/core/language_manager.h"

#include <fmt/format.h>

TWK_COMPONENT(HubManager) {}

[[maybe_unused]] static const bool kHubStatics = [] {
  eng::RegisterStatic("HubManager", "respawnPoint", &HubManager::respawnPoint);
  eng::RegisterStaticReset("HubManager", "instance", &HubManager::instance);
  return true;
}();

int NPCBearData::nextBearId = 1;

NPCBearData::NPCBearData(int headItem_, int bodyItem_, int skin_)
    : bearId(nextBearId++),
      goldTime(bearId >= 1 && bearId <= save_layout::kBearCount
                   ? save_layout::kBearGoldTimes[static_cast<std::size_t>(bearId - 1)]
                   : 0),
      headItem(headItem_),
      bodyItem(bodyItem_),
      skin(skin_) {}

std::string NPCBearData::GetNameKey() const { return fmt::format("char_bear_{:02}", bearId); }

std::string NPCBearData::GetName() const { return LanguageManager::GetText(GetNameKey()); }

bool NPCBearData::IsGold(int bestTime) const { return save_layout::IsGoldTime(bestTime, goldTime); }

// Defined after nextBearId in this file, so the counter is set before the rows are built.
const std::array<NPCBearData, HubManager::BearCount> HubManager::bearsData = {{
    // level 1
    {0, 0, 0}, {2, 34, 0}, {27, 0, 0}, {7, 88, 0},
    {23, 17, 74}, {3, 75, 74}, {65, 66, 73}, {11, 0, 0},
    // level 2
    {0, 0, 14}, {62, 96, 14}, {13, 15, 14}, {30, 53, 14},
    {23, 33, 14}, {3, 95, 14}, {44, 0, 14}, {11, 0, 14},
    // level 3
    {0, 0, 39}, {5, 0, 39}, {0, 87, 39}, {57, 52, 14},
    {12, 33, 39}, {6, 0, 39}, {10, 0, 39}, {1, 16, 39},
    // level 4
    {65, 66, 0}, {65, 66, 22}, {65, 24, 14}, {65, 66, 74},
    {4, 66, 0}, {65, 66, 39}, {65, 66, 71}, {65, 66, 35},
}};

bool HubManager::IsGoldBear(int bearIndex, int bestTime) {
  return save_layout::IsGoldBear(bearIndex, bestTime);
}

void HubManager::SetBearLeaderboard(int bearID, int time) {
  if (bearID < 0 || bearID >= BearCount) return;
  GamesServiceManager::PostToLeaderboard(fmt::format("leaderboard_bear_{:02}", bearID), time);
}
