/*
 * Resolves each listed handle at Start and asks the engine to destroy whatever it still points to.
 */
#include "game/progression/missions/destroy_on_start.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

TWK_COMPONENT(DestroyOnStart) { t.field("objectsToDestroy", &DestroyOnStart::objectsToDestroy); }

void DestroyOnStart::Start() {
  for (const auto& h : objectsToDestroy)
    if (eng::Object* o = h.get()) eng::Destroy(o);
}
