/*
 * Adds an evasive hop to the base enemy. Update runs the base frame first, then checks the
 * target's distance and calls Dodge, which stores a direction, an end time and an upward speed.
 * GetVelocity follows these until the end time passes, then hands back to the base walk.
 */
#include "game/enemies/fennec_ai.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/math/random.h"

using eng::Vec3;

TWK_COMPONENT(FennecAI) {
  DescribeEnemyBase(t);
  t.field("dodgeRange", &FennecAI::dodgeRange);
  t.field("dodgeSpeed", &FennecAI::dodgeSpeed);
  t.state("dodgeEndTime", &FennecAI::dodgeEndTime);
}

namespace {
float Now() { return static_cast<float>(eng::Time::time()); }
}  // namespace

void FennecAI::Start() {
  EnemyBase::Start();
  dodgeRange *= dodgeRange;
}

void FennecAI::Update() {
  EnemyBase::Update();
  eng::Object* t = Target();
  if (dead || !isAngry || !t || Now() <= canDodgeTime) return;
  const Vec3 d = t->transform().position() - Position();
  if (glm::dot(d, d) < dodgeRange) Dodge();
}

void FennecAI::Dodge() {
  // Set before the roll, so a failed roll also uses up the attempt instead of being repeated next
  // frame.
  canDodgeTime = Now() + kDodgeCooldown;
  if (eng::Random::Range(0, 4) == 0) return;
  dodgeEndTime = Now() + kDodgeTime;
  Vec3 away = Position() - Target()->transform().position();
  away.y = 0;
  away = glm::dot(away, away) > 1e-10f ? glm::normalize(away) : -(Rotation() * eng::kVec3Forward);
  dodgeDir = eng::AngleAxis(kDodgeSpread * (2 * Noise(Now()) - 1), eng::kVec3Up) * away;
  yVelocity = dodgeSpeed * 0.5f;
  if (anim) anim->SetTrigger("dodge");
}

eng::Vec3 FennecAI::GetVelocity() {
  // The seconds left scale the speed: 10 units/s with 0.25 s left gives 2.5.
  if (Now() < dodgeEndTime) return dodgeDir * dodgeSpeed * (dodgeEndTime - Now()) + eng::kVec3Up * yVelocity;
  return EnemyBase::GetVelocity();
}

void FennecAI::HitByPlayer(bool jumpOnHead) {
  if (jumpOnHead || Now() > dodgeEndTime) KillEnemy();
}
