/*
 * Wins the mission when an object tagged as the player enters. The controller is looked up through
 * the missions root at that moment, so without that root or its controller the touch does nothing.
 */
#include "game/progression/missions/verereziz_trigger.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/progression/mission_controller.h"
#include "game/progression/missions/mission_paths.h"

TWK_COMPONENT(VererezizTrigger) {}

void VererezizTrigger::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  if (eng::Object* root = eng::World().Find(mission_paths::kMissions))
    if (auto* mission = root->GetComponent<MissionController>()) mission->WinMission();
}
