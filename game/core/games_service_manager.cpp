#include "game/core/games_service_manager.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(GamesServiceManager) {}

void GamesServiceManager::AutoSaveToCloud() {
  if (!isLogged) return;
}
