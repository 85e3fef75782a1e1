#include "game/level/teleport_trigger.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"

TWK_COMPONENT(TeleportTrigger) { t.state("solid", &TeleportTrigger::solid); }

void TeleportTrigger::SetSolid(bool s) {
  solid = s;
  for (eng::Collider* c : GetComponents<eng::Collider>()) c->setTrigger(!s);
}
