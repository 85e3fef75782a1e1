#include "game/core/health_manager.h"

#include "engine/core/reflect.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"
#include "game/progression/hub_manager.h"

#include <algorithm>

TWK_COMPONENT(HealthManager) {
  t.field("health", &HealthManager::health);
  t.state("isPlayerDead", &HealthManager::isPlayerDead);
  t.method("Death", &HealthManager::Death);
  t.method("Revive", &HealthManager::Revive);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("HealthManager", "doubleLife", &HealthManager::doubleLife);
  return true;
}();

void HealthManager::SetHealth(int h) { health = std::min(h, GetMaxHealth()); }

void HealthManager::DecreaseHealth() {
  SetHealth(health - 1);
  if (health <= 0) Death();
}

void HealthManager::Death() {
  if (isPlayerDead) return;
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->isArcade) {
    SetHealth(GetMaxHealth());
    if (PlayerController* p = PlayerController::instance.get()) p->ResetPos();
    return;
  }
  isPlayerDead = true;
  health = 0;
  if (PlayerController* p = PlayerController::instance.get()) p->Death();
  if (gm) gm->OnPlayerDeath();
}

void HealthManager::Revive() {
  if (HubManager::instance) return;
  isPlayerDead = false;
  if (PlayerController* p = PlayerController::instance.get()) p->RevivePlayer();
  if (GameManager* gm = GameManager::instance.get()) gm->OnPlayerRevived();
  SetHealth(GetMaxHealth());
}
