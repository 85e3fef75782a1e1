#include "game/progression/arcade_manager.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(ArcadeManager) {}
