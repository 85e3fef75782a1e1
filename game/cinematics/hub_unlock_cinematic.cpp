#include "game/cinematics/hub_unlock_cinematic.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(HubUnlockCinematic) {}
