#include "game/level/trigger_action.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(TriggerAction) {
  t.field("destroyMode", &TriggerAction::destroyMode);
  t.field("enterAction", &TriggerAction::enterAction);
  t.field("exitAction", &TriggerAction::exitAction);
  t.method("TriggerEnterAction", &TriggerAction::TriggerEnterAction);
  t.method("TriggerExitAction", &TriggerAction::TriggerExitAction);
}

void TriggerAction::TriggerEnterAction() {
  enterAction.Invoke();
  if (destroyMode == DestroyMode::DestroyOnEnter) eng::Destroy(&object());
}

void TriggerAction::TriggerExitAction() {
  exitAction.Invoke();
  if (destroyMode == DestroyMode::DestroyOnExit) eng::Destroy(&object());
}

void TriggerAction::OnTriggerEnter(eng::Collider& other) {
  if (other.object().CompareTag(tags::kPlayer)) TriggerEnterAction();
}

void TriggerAction::OnTriggerExit(eng::Collider& other) {
  if (other.object().CompareTag(tags::kPlayer)) TriggerExitAction();
}
