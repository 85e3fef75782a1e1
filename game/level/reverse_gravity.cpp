/*
 * Adds the same upward force in every physics step to the rigidbody found in Start; without one it
 * does nothing.
 */
#include "game/level/reverse_gravity.h"

#include "engine/core/reflect.h"
#include "engine/physics/physics.h"

TWK_COMPONENT(ReverseGravity) { t.field("force", &ReverseGravity::force); }

void ReverseGravity::Start() { body = GetComponent<eng::Rigidbody>(); }

void ReverseGravity::FixedUpdate() {
  if (eng::Rigidbody* b = body.get()) b->AddForce(eng::Vec3(0, force, 0), eng::ForceMode::Force);
}
