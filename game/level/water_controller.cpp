/*
 * Registers the water's current as a reflected field, nothing more.
 */
#include "game/level/water_controller.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(WaterController) { t.field("swimMovement", &WaterController::swimMovement); }
