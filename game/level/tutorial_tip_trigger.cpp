/*
 * Passes the zone's translation key to the hub manager at each entry of the player's collider; no
 * visit is remembered, and without a hub manager only a warning is logged.
 */
#include "game/level/tutorial_tip_trigger.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/progression/hub_manager.h"

TWK_COMPONENT(TutorialTipTrigger) { t.field("text", &TutorialTipTrigger::text); }

void TutorialTipTrigger::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  if (HubManager* hub = HubManager::instance.get()) hub->TutorialTip(text);
  else eng::log::Warn("TutorialTipTrigger {}: no hub manager", object().name());
}
