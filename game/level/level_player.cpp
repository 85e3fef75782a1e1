/*
 * Tests the tag on the collider's own object before searching upward, so an untagged collider
 * gives null even below a player.
 */
#include "game/level/level_player.h"

#include "engine/core/object.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"

PlayerController* PlayerOfCollider(const eng::Collider& c) {
  if (!c.object().CompareTag(tags::kPlayer)) return nullptr;
  return c.object().GetComponentInParent<PlayerController>();
}
