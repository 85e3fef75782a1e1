/*
 * Filters entries by player tag and Busy, and leaves the wipe, the damage and the repositioning to
 * MissionSendBack.
 */
#include "game/progression/missions/mission_death_trigger.h"

#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/progression/missions/mission_send_back.h"

TWK_COMPONENT(MissionDeathTrigger) {}

void MissionDeathTrigger::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer) || MissionSendBack::Busy()) return;
  MissionSendBack::Now();
}
