#include "game/core/games_service_manager.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"

#include <algorithm>

TWK_COMPONENT(GamesServiceManager) {}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("GamesServiceManager", "instance", &GamesServiceManager::instance);
  eng::RegisterStaticReset("GamesServiceManager", "isLogged", &GamesServiceManager::isLogged);
  return true;
}();

void GamesServiceManager::AutoSaveToCloud() {
  if (!isLogged) return;
}

void GamesServiceManager::UnlockAchievement(const std::string& id) {
  if (!isLogged) return;
  eng::log::Info("Unlock achievement {}", id);
  if (GamesServiceManager* g = instance.get()) g->ReportAchievement(id, 100.0);
}

void GamesServiceManager::SetAchievementValue(const std::string& id, int value, int max) {
  if (!isLogged || max <= 0) return;
  const double percent = static_cast<double>(std::clamp(value, 0, max)) * 100.0 / static_cast<double>(max);
  eng::log::Info("Set achievement {} to {}", id, percent);
  if (GamesServiceManager* g = instance.get()) g->ReportAchievement(id, percent);
}

void GamesServiceManager::PostToLeaderboard(const std::string& id, int score) {
  if (!isLogged) return;
  if (GamesServiceManager* g = instance.get()) g->ReportScore(id, score);
}

void GamesServiceManager::ShowLeaderboard(const std::string& id) {
  if (!isLogged) return;
  if (GamesServiceManager* g = instance.get()) g->DisplayLeaderboard(id);
}
