/*
 * Steps the goal along z from the pose passed in and flips direction at the bounds.
 */
#include "game/level/platforms/simple_move.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(SimpleMove) {
  t.field("mover", &SimpleMove::mover);
  t.field("forward", &SimpleMove::forward);
  t.field("maxZ", &SimpleMove::maxZ);
  t.field("speed", &SimpleMove::speed);
}

void SimpleMove::Start() {
  if (eng::PhysicsMover* m = mover.get()) m->setController(this);
}

void SimpleMove::UpdateMovement(eng::Vec3& goalPosition, eng::Quat&, float deltaTime) {
  const eng::Vec3 current = goalPosition;
  goalPosition = current + eng::Vec3(0, 0, 1) * (forward ? 1.0f : -1.0f) * speed * deltaTime;
  // The position before the step is tested, so a turn takes effect on the next call: with maxZ 10,
  // speed 2 and 0.02 s steps, a platform at 10.02 still goes to 10.06 first.
  if (current.z > maxZ) forward = false;
  if (current.z < 0) forward = true;
}
