#include "game/level/level_player.h"

#include "engine/core/object.h"
#include "game/player/player_controller.h"

PlayerController* PlayerOfCollider(const eng::Collider& c) {
  if (!c.object().CompareTag("Player")) return nullptr;
  return c.object().GetComponentInParent<PlayerController>();
}
