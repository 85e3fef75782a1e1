/*
 * The trigger callbacks record whether the player is inside, and each mover step shifts offset
 * accordingly and places the goal on the straight line between the two points.
 */
#include "game/level/platforms/lift_platform.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(LiftPlatform) {
  t.state("mover", &LiftPlatform::mover);
  t.field("startPos", &LiftPlatform::startPos);
  t.field("endPos", &LiftPlatform::endPos);
  t.field("duration", &LiftPlatform::duration);
  t.field("offset", &LiftPlatform::offset);
  t.state("playerIn", &LiftPlatform::playerIn);
}

void LiftPlatform::Start() { mover = Attach(*this, *this); }

void LiftPlatform::OnTriggerEnter(eng::Collider& other) {
  if (other.object().CompareTag(tags::kPlayer)) playerIn = true;
}

void LiftPlatform::OnTriggerExit(eng::Collider& other) {
  if (other.object().CompareTag(tags::kPlayer)) playerIn = false;
}

void LiftPlatform::UpdateMovement(eng::Vec3& goalPosition, eng::Quat&, float deltaTime) {
  // The step is the share of a ride done in deltaTime: at duration 2, 0.02 s moves offset by 0.01.
  // The clamp holds the lift at either end. As a divisor, duration has to be above zero.
  offset = eng::Clamp(offset + (playerIn ? 1.0f : -1.0f) * deltaTime / duration, 0.0f, 1.0f);
  goalPosition = startPos + (endPos - startPos) * offset;
}
