/*
 * Adds to the yaw angle every step and rebuilds the goal rotation from the stored angles.
 */
#include "game/level/platforms/rotating_platform.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(RotatingPlatform) {
  t.state("mover", &RotatingPlatform::mover);
  t.field("speed", &RotatingPlatform::speed);
  t.field("eulerRot", &RotatingPlatform::eulerRot);
}

void RotatingPlatform::Start() { mover = Attach(*this, *this); }

void RotatingPlatform::UpdateMovement(eng::Vec3&, eng::Quat& goalRotation, float deltaTime) {
  // At speed 90, a step of 0.02 s adds 1.8 degrees. The goal position is left as passed in.
  eulerRot.y += speed * deltaTime;
  goalRotation = eng::Euler(eulerRot);
}
