/*
 * Filters collider callbacks down to the bear or the companion in its place, then runs the
 * matching action method: it invokes the scene event first and destroys the zone's object after it
 * if destroyMode names that side. The action methods have no filter of their own, so a direct
 * call, also by reflected name, runs the event whoever stands in the zone.
 */
#include "game/level/trigger_action.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/hive/playable_vureze.h"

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

namespace {

// The bear, or the companion while it is played in the bear's place (its own capsule, not its
// attack volume).
bool IsPlayer(const eng::Collider& other) {
  if (other.object().CompareTag(tags::kPlayer)) return true;
  const PlayableVureze* companion = PlayableVureze::Instance();
  // Compares whole objects, so a collider on another object of the companion does not count.
  return companion && companion->_activated && &other.object() == &companion->object();
}

}  // namespace

void TriggerAction::OnTriggerEnter(eng::Collider& other) {
  if (IsPlayer(other)) TriggerEnterAction();
}

void TriggerAction::OnTriggerExit(eng::Collider& other) {
  if (IsPlayer(other)) TriggerExitAction();
}
