#include "game/ui/ui_nav_manager.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(UINavManager) {}
