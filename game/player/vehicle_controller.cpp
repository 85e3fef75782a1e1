#include "game/player/vehicle_controller.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(VehicleController) {}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("VehicleController", "gyroControls", &VehicleController::gyroControls);
  return true;
}();
