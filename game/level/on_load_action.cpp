/*
 * Invokes a configured event from Start, or whenever TriggerLoadAction is called, and requests the
 * object's destruction only after the event has been invoked.
 */
#include "game/level/on_load_action.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

TWK_COMPONENT(OnLoadAction) {
  t.field("loadAction", &OnLoadAction::loadAction);
  t.field("destroyAfterExecution", &OnLoadAction::destroyAfterExecution);
  t.method("TriggerLoadAction", &OnLoadAction::TriggerLoadAction);
}

void OnLoadAction::TriggerLoadAction() {
  loadAction.Invoke();
  if (destroyAfterExecution) eng::Destroy(&object());
}
