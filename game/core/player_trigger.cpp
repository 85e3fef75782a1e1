/*
 * Narrows physics trigger callbacks to those of the player, on foot or driving, and passes them to
 * the hooks of the derived zone.
 */
#include "game/core/player_trigger.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(PlayerTrigger) { t.state("isPlayerIn", &PlayerTrigger::isPlayerIn); }

bool PlayerTrigger::IsPlayerCollider(const eng::Collider& other) {
  const eng::Object& o = other.object();
  if (o.CompareTag(tags::kPlayer)) return true;
  if (!o.CompareTag(tags::kVehicle)) return false;
  PlayerController* p = PlayerController::instance.get();
  return p && p->inVehicle;
}

void PlayerTrigger::OnTriggerEnter(eng::Collider& other) {
  if (!IsPlayerCollider(other)) return;
  OnPlayerEnter();
  // Set after the hook, so OnPlayerEnter still sees the old value, as OnPlayerExit does below.
  isPlayerIn = true;
}

void PlayerTrigger::OnTriggerExit(eng::Collider& other) {
  if (!IsPlayerCollider(other)) return;
  OnPlayerExit();
  isPlayerIn = false;
}
