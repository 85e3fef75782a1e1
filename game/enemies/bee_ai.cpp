/*
 * Drives the bee through two flags, isCharging and returnToStart, which decide its target, speed
 * and turn rate. Update starts Charge when an angry bee has its target near and ahead; Charge
 * later swaps the first flag for the second, and Update clears that one near the start. The
 * overrides PickTargetPos, GetRotation and GetVelocity read the flags: the bee turns toward
 * targetPos and flies along its facing, so it changes course by turning.
 */
#include "game/enemies/bee_ai.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/core/fast_math.h"

#include <algorithm>

using eng::Quat;
using eng::Vec3;

TWK_COMPONENT(BeeAI) {
  DescribeEnemyBase(t);
  t.field("chargeSpeed", &BeeAI::chargeSpeed);
  t.field("chargeRange", &BeeAI::chargeRange);
  t.state("isCharging", &BeeAI::isCharging);
  t.state("returnToStart", &BeeAI::returnToStart);
  t.state("rotSpeedFactor", &BeeAI::rotSpeedFactor);
}

namespace {
float Now() { return static_cast<float>(eng::Time::time()); }
}  // namespace

void BeeAI::Start() {
  EnemyBase::Start();
  // Squared once to compare with squared distances: 10 becomes 100, and a target 9 units away
  // gives 81, in range.
  chargeRange *= chargeRange;
}

void BeeAI::Update() {
  EnemyBase::Update();
  const Vec3 p = Position();
  // Coming near the start ends the flight home; until then the check below refuses a new charge.
  if (glm::dot(p - startPos, p - startPos) < randomMoveRange) {
    returnToStart = false;
    rotSpeedFactor = 1;
  }
  eng::Object* t = Target();
  if (!t || dead || !isAngry || isCharging || returnToStart) return;
  const Vec3 to = t->transform().position() - p;
  if (glm::dot(to, to) >= chargeRange) return;
  const Vec3 f = Rotation() * eng::kVec3Forward;
  // A target at the bee's own position has no direction to measure, so it counts as ahead.
  if (glm::dot(to, to) < 1e-10f || eng::Angle(f, to) < kChargeAngle) StartRoutine(Charge());
}

eng::Routine BeeAI::Charge() {
  isCharging = true;
  rotSpeedFactor = 0.2f;
  if (anim) anim->SetBool("charge", true);
  co_await eng::WaitSeconds(kChargeTime);
  isCharging = false;
  returnToStart = true;
  if (anim) anim->SetBool("charge", false);
  // At 2 per second the factor climbs from 0.2 to 3 in about 1.4 s, unless Update resets it near
  // the start.
  while (true) {
    rotSpeedFactor += 2 * eng::Time::deltaTime();
    if (rotSpeedFactor > 3) {
      rotSpeedFactor = 3;
      co_return;
    }
    co_await eng::NextFrame();
  }
}

void BeeAI::PickTargetPos() {
  if (returnToStart) {
    targetPos = startPos;
  } else if (isCharging || isAngry) {
    // Without a target the previous targetPos stays.
    if (eng::Object* t = Target()) targetPos = t->transform().position();
  } else if (Now() > nextRandomMove && IsVisibleByCamera()) {
    PickRandomMovePos();
  }
}

void BeeAI::PickRandomMovePos() {
  Vec3 p = startPos + eng::Random::InsideUnitSphere() * randomMoveRange;
  // Shifts the end of the test line to one unit above the feet, the same height as its beginning.
  // If ground blocks the line, the bee heads for its start instead.
  const Vec3 lift = Feet() - Position() + eng::kVec3Up;
  eng::RaycastHit hit;
  if (eng::Physics::Linecast(Feet() + eng::kVec3Up, p + lift, hit, GetGroundLayers(), eng::QueryTriggers::Ignore))
    p = startPos;
  targetPos = p;
  nextRandomMove = Now() + static_cast<float>(eng::Random::Range(15, 40)) / 10.0f;
}

eng::Vec3 BeeAI::GetVelocity() {
  // For a speed of 5, a calm bee flies at 1, an angry one at 5 and a returning one at 10, before
  // noise.
  const float k = returnToStart ? 2.0f : isAngry ? 1.0f : 0.2f;
  const float m = FastMath::PerlinNoiseAxis(Now() * 0.5f, static_cast<float>(randomSeed));
  const float v = isCharging ? chargeSpeed : speed;
  return Rotation() * Vec3(0, yVelocity, RepelSign() * k * (1 + 0.3f * m) * v);
}

eng::Quat BeeAI::GetRotation(const Quat& current) {
  const float dt = eng::Time::fixedDeltaTime();
  if (!isMoving) {
    // Keeping the yaw alone removes pitch and roll while the bee hovers.
    targetRot = eng::AngleAxis(eng::Yaw(current * eng::kVec3Forward), eng::kVec3Up);
    return eng::RotateTowards(current, targetRot, kLevelOutRate * dt);
  }
  const float m = FastMath::PerlinNoiseAxis(Now(), static_cast<float>(randomSeed));
  targetRot = eng::LookRotation(targetPos - Position()) * eng::AngleAxis(20 * m, eng::kVec3Up);
  // Half the remaining turn becomes roll: 20 degrees off gives 10, and 30 or more gives the limit
  // of 15.
  const float bank = std::clamp(eng::Angle(targetRot, current) * 0.5f, 0.0f, 15.0f);
  targetRot = targetRot * eng::AngleAxis(bank, eng::kVec3Forward);
  if (returnToStart) {
    const Vec3 f = current * eng::kVec3Forward;
    eng::RaycastHit hit;
    // Looks one unit ahead for a wall on the way home and adds the angle at which the bee meets
    // it; a head-on hit adds 0.
    if (eng::Physics::Raycast(Feet() + eng::kVec3Up, f, hit, 1, GetGroundLayers(), eng::QueryTriggers::Ignore))
      targetRot = targetRot * eng::AngleAxis(eng::SignedAngle(-hit.normal, f, eng::kVec3Up), eng::kVec3Up);
  }
  return eng::RotateTowards(current, targetRot, rotSpeedFactor * rotationSpeed * dt);
}

void BeeAI::KillEnemy() {
  if (dead) return;
  // Ends a running Charge, which would otherwise set returnToStart and the turn factor again after
  // they are reset below.
  StopAllRoutines();
  EnemyBase::KillEnemy();
  rotSpeedFactor = 1;
  isCharging = returnToStart = false;
  if (anim) anim->SetBool("charge", false);
}
