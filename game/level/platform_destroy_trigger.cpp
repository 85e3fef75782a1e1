/*
 * Destroys objects that enter its trigger, provided they sit directly under the holder.
 */
#include "game/level/platform_destroy_trigger.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"

TWK_COMPONENT(PlatformDestroyTrigger) { t.field("platformsHolder", &PlatformDestroyTrigger::platformsHolder); }

void PlatformDestroyTrigger::OnTriggerEnter(eng::Collider& other) {
  eng::Object* holder = platformsHolder.get();
  // The null test matters: without it a parentless object would match an unset holder.
  if (holder && other.object().parent() == holder) eng::Destroy(&other.object());
}
