/*
 * Deactivates its object, then destroys just this component, so the object itself remains.
 */
#include "game/dev/disable_on_play.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

TWK_COMPONENT(DisableOnPlay) {}

void DisableOnPlay::Start() {
  object().SetActive(false);
  eng::Destroy(this);
}
