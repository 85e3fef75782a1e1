#include "game/level/teleport_trigger.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(TeleportTrigger) { t.state("solid", &TeleportTrigger::solid); }
