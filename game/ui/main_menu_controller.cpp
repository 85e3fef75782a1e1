#include "game/ui/main_menu_controller.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(MainMenuController) { t.field("_navManager", &MainMenuController::_navManager); }
