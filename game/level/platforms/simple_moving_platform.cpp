/*
 * Advances a phase that runs past both ends, flips direction there and eases the clamped phase
 * into a position.
 */
#include "game/level/platforms/simple_moving_platform.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(SimpleMovingPlatform) {
  t.state("mover", &SimpleMovingPlatform::mover);
  t.field("startPos", &SimpleMovingPlatform::startPos);
  t.field("endPos", &SimpleMovingPlatform::endPos);
  t.field("duration", &SimpleMovingPlatform::duration);
  t.field("offset", &SimpleMovingPlatform::offset);
  t.field("reverse", &SimpleMovingPlatform::reverse);
}

void SimpleMovingPlatform::Start() { mover = Attach(*this, *this); }

void SimpleMovingPlatform::UpdateMovement(eng::Vec3& goalPosition, eng::Quat&, float deltaTime) {
  offset += (reverse ? -1.0f : 1.0f) * deltaTime / duration;
  // Between the limits reverse keeps its value. At duration 2, going from 1 to 1.1 and back makes
  // a rest of about 0.4 s.
  if (offset >= 1.1f || offset <= -0.1f) reverse = offset >= 1.1f;
  const float s = eng::Clamp01(offset);
  // Smoothstep: its slope is zero at both ends, so the platform starts and stops softly; s = 0.25
  // gives about 0.156.
  const float e = 3 * s * s - 2 * s * s * s;
  goalPosition = startPos + (endPos - startPos) * e;
}
