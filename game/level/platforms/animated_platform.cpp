/*
 * Start remembers the parent and detaches from it; each mover step then copies that object's world
 * pose as the goal.
 */
#include "game/level/platforms/animated_platform.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"

TWK_COMPONENT(AnimatedPlatform) {
  t.state("mover", &AnimatedPlatform::mover);
  t.state("target", &AnimatedPlatform::target);
}

void AnimatedPlatform::Start() {
  // Must be read before Attach, which clears the parent.
  target = object().parent();
  mover = Attach(*this, *this);
}

void AnimatedPlatform::UpdateMovement(eng::Vec3& goalPosition, eng::Quat& goalRotation, float) {
  // Once the target is gone, the goal stays as passed in.
  if (eng::Object* t = target.get()) {
    goalPosition = t->transform().position();
    goalRotation = t->transform().rotation();
  }
}
