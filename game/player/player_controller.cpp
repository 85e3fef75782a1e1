#include "game/player/player_controller.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(PlayerController) { t.state("inVehicle", &PlayerController::inVehicle); }
