/*
 * Replaces the base walk with hops: a grounded step sets the upward speed and a new heading, and
 * steps in the air keep that heading.
 */
#include "game/enemies/rabbit_ai.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"

TWK_COMPONENT(RabbitAI) {
  DescribeEnemyBase(t);
  t.field("jumpForce", &RabbitAI::jumpForce);
}

eng::Vec3 RabbitAI::GetVelocity() {
  if (IsGrounded()) {
    yVelocity = jumpForce;
    if (anim) anim->SetTrigger("jump");
    targetRot = eng::AngleAxis(WobbledYawToTarget(), eng::kVec3Up);
  }
  // Forward is local z, so a repel sign of -1 sends it backwards without turning it.
  return targetRot * eng::Vec3(0, yVelocity, RepelSign() * SpeedFactor() * speed);
}

eng::Quat RabbitAI::GetRotation(const eng::Quat& current) {
  return eng::RotateTowards(current, targetRot, rotationSpeed * eng::Time::fixedDeltaTime());
}
