/*
 * Adds a crouch and a leap to the base chase, tied together by jumpState. Update starts the Jump
 * coroutine from Ready and returns the state to Ready on landing; in between, GetVelocity uses
 * jumpDir instead of the base velocity.
 */
#include "game/enemies/rat_ai.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

using eng::Vec3;

TWK_COMPONENT(RatAI) {
  DescribeEnemyBase(t);
  t.field("jumpRange", &RatAI::jumpRange);
  t.field("maxJumpSpeed", &RatAI::maxJumpSpeed);
  t.state("jumpState", &RatAI::jumpState);
  t.state("jumpDir", &RatAI::jumpDir);
}

namespace {
float Now() { return static_cast<float>(eng::Time::time()); }
// The bottom of an object's capsule (its position when it has none).
Vec3 FeetOf(const eng::Object& o) {
  const Vec3 p = o.transform().position();
  const auto* c = o.GetComponent<eng::CapsuleCollider>();
  return c ? p - eng::kVec3Up * (c->height * 0.5f * o.transform().lossyScale().y) : p;
}
}  // namespace

void RatAI::Start() {
  EnemyBase::Start();
  jumpRange *= jumpRange;
}

void RatAI::Update() {
  EnemyBase::Update();
  if (dead) return;
  if (eng::Object* t = Target(); t && isAngry && jumpState == Ready && Now() > canJumpTime) {
    const Vec3 d = t->transform().position() - Position();
    if (glm::dot(d, d) < jumpRange) StartRoutine(Jump());
  }
  // The rat can still count as grounded just after take-off; the upward speed tells that apart
  // from a landing.
  if (IsGrounded() && yVelocity < 0.1f && jumpState == InTheAir) {
    jumpState = Ready;
    if (anim) anim->SetBool("jump", false);
    canJumpTime = Now() + kRest;
  }
}

eng::Routine RatAI::Jump() {
  jumpState = Crouching;
  // GetVelocity already reads jumpDir during the crouch, so zero keeps the rat from moving
  // sideways.
  jumpDir = Vec3(0.0f);
  if (anim) anim->SetBool("jump", true);
  co_await eng::WaitSeconds(kCrouch);
  eng::Object* t = Target();
  if (!t || dead) {
    jumpState = Ready;
    co_return;
  }
  const Vec3 to = t->transform().position() - Position();
  const float h = std::max(FeetOf(*t).y - Feet().y, kMinHeight);
  // Speed needed to rise h: gravity 25 and h 2 give 10 units/s, so the top comes after 0.4 s; a
  // target 2 units away then needs 5 units/s forward.
  const float vy = std::sqrt(2 * gravity * h);
  const float v = std::min(maxJumpSpeed, glm::length(Vec3(to.x, 0, to.z)) * gravity / vy);
  // WobbledYawToTarget reads targetPos, so it is refreshed before the heading is taken.
  targetPos = t->transform().position();
  jumpDir = eng::AngleAxis(WobbledYawToTarget(), eng::kVec3Up) * eng::kVec3Forward * v;
  yVelocity = vy;
  jumpState = InTheAir;
}

eng::Vec3 RatAI::GetVelocity() {
  if (jumpState == Crouching || jumpState == InTheAir) return jumpDir + eng::kVec3Up * yVelocity;
  return EnemyBase::GetVelocity();
}
