/*
 * Destroys its object at Start when the current save counts fewer bears than bearCountCondition;
 * an equal count keeps it.
 */
#include "game/level/enable_on_bear_count.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "game/core/save_manager.h"

TWK_COMPONENT(EnableOnBearCount) { t.field("bearCountCondition", &EnableOnBearCount::bearCountCondition); }

void EnableOnBearCount::Start() {
  if (SaveManager::GetCurrentSave().GetSavedBearsCount() < bearCountCondition) eng::Destroy(&object());
}
