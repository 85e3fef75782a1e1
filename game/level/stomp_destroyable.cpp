/*
 * On a stomp, spawns the effect, if one is named, at the object's position without its rotation,
 * then destroys the object.
 */
#include "game/level/stomp_destroyable.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

TWK_COMPONENT(StompDestroyable) { t.field("destroyParticles", &StompDestroyable::destroyParticles); }

void StompDestroyable::OnPlayerStomp() {
  if (!destroyParticles.empty()) eng::World().Instantiate(destroyParticles, transform().position(), eng::kQuatIdentity);
  eng::Destroy(&object());
}
