#include "game/cinematics/cinematic_manager.h"

#include "engine/core/reflect.h"
#include "game/core/game_manager.h"
#include "game/core/health_manager.h"

TWK_COMPONENT(CinematicManager) {
  t.state("isRunning", &CinematicManager::isRunning);
  t.method("EndCinematic", &CinematicManager::EndCinematic);
}

void CinematicManager::StartCinematic(const Cinematic& shot, bool evenIfDead) {
  if (!GameManager::instance) return;
  if (!evenIfDead && HealthManager::IsPlayerDead()) return;
  currentCinematic = shot;
  isRunning = true;
}

void CinematicManager::EndCinematic() { isRunning = false; }
