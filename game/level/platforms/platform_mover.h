#pragma once
// The role of a moving platform toward its mover body: the motor system asks it, once per physics
// step, for the pose the body is to have at the end of the step.
#include "engine/core/component.h"
#include "engine/motor/motor.h"

class PlatformMover : public eng::MoverController {
 public:
  // Start-up shared by the platforms: takes the mover body on the platform's own object, detaches
  // the object from its parent (keeping its world pose) and becomes the body's controller. The
  // body, or null when the object has none.
  static eng::PhysicsMover* Attach(eng::Component& platform, PlatformMover& role);
};
