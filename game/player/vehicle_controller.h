#pragma once
// The car. So far only the option that input reads.
#include "engine/core/component.h"

class VehicleController : public eng::Component {
 public:
  // Steering by the device's tilt (set by the options).
  static inline bool gyroControls = false;

  // Puts the driver out of the car.
  void ExitVehicle() {}
};
