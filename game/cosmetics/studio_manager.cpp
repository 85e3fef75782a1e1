#include "game/cosmetics/studio_manager.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(StudioManager) {}
