/*
 * Decides once, at Start: a valid mission drops just this component, otherwise the whole object
 * goes.
 */
#include "game/progression/missions/mission_object.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "game/progression/mission_manager.h"

TWK_COMPONENT(MissionObject) {}

void MissionObject::Start() {
  if (MissionManager::IsMissionValid()) eng::Destroy(this);
  else eng::Destroy(&object());
}
