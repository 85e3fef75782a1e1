/*
 * Steers an enemy that, at each wander time, picks either a random run or a dash past its target.
 * PickTargetPos sets the goal and GetVelocity turns it into motion along the goal heading.
 * isAttacking marks a dash in progress; arrival, a random move, calm or death clears it. Anger
 * changes and rotation come from EnemyBase.
 */
#include "game/enemies/cockroach_ai.h"

#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/cinematics/cinematic_manager.h"

using eng::Vec3;

TWK_COMPONENT(CockroachAI) {
  DescribeEnemyBase(t);
  t.field("attackChance", &CockroachAI::attackChance);
  t.field("cookie", &CockroachAI::cookie);
  t.field("minimumAttackDistance", &CockroachAI::minimumAttackDistance);
  t.state("isAttacking", &CockroachAI::isAttacking);
}

namespace {
float Now() { return static_cast<float>(eng::Time::time()); }
Vec3 FlatDir(const Vec3& v) {
  const Vec3 f(v.x, 0, v.z);
  const float l = glm::length(f);
  return l < 0.00001f ? Vec3(0.0f) : f / l;
}
}  // namespace

void CockroachAI::Start() {
  EnemyBase::Start();
  if (cookie) cookie->SetActive(eng::Random::Range(0, 100) == 0);
  // Compared with squared distances, so 3 means about 1.7 units.
  targetDistanceRadius = 3;
}

bool CockroachAI::CanSeePlayer() {
  eng::Object* t = Target();
  if (!t) return false;
  const Vec3 tp = t->transform().position();
  if (glm::dot(startPos - tp, startPos - tp) >= angerRange) return false;
  if (!angryLastFrame) {
    eng::RaycastHit hit;
    if (eng::Physics::Linecast(Feet() + eng::kVec3Up, tp, hit, GetGroundLayers(), eng::QueryTriggers::Ignore))
      return false;
  }
  const CinematicManager* cm = CinematicManager::instance.get();
  if (cm && cm->isRunning) return RepelSign() < 0;
  return true;
}

void CockroachAI::PickTargetPos() {
  eng::Object* t = Target();
  const Vec3 tp = t ? t->transform().position() : targetPos;
  const Vec3 p = Position();
  if (isAttacking) {
    targetPos = tp + attackDirOffset;
    const Vec3 flat(targetPos.x - p.x, 0, targetPos.z - p.z);
    if (glm::dot(flat, flat) < targetDistanceRadius) isAttacking = false;
  } else if ((isAngry || IsVisibleByCamera()) && Now() > nextRandomMove) {
    // A minimumAttackDistance of 20 means more than about 4.5 units. Attack leaves nextRandomMove
    // alone, so a new roll can follow as soon as a dash ends.
    if (isAngry && eng::Random::Range(0, attackChance) == 0 && glm::dot(tp - p, tp - p) > minimumAttackDistance)
      Attack();
    else
      PickRandomMovePos();
  }
  // Levels the goal so that height never counts in the base's isMoving test.
  targetPos.y = p.y;
}

void CockroachAI::Attack() {
  isAttacking = true;
  if (eng::Object* t = Target()) attackDirOffset = FlatDir(t->transform().position() - Position()) * kDashBeyond;
}

void CockroachAI::PickRandomMovePos() {
  EnemyBase::PickRandomMovePos();
  isAttacking = false;
}

eng::Vec3 CockroachAI::GetVelocity() {
  yVelocity = 0;
  const Vec3 d = FlatDir(targetPos - Position());
  // Uses the wanted rotation, not the one turned to so far; 90 degrees off gives half speed,
  // facing away none.
  return targetRot * Vec3(0, 0, RepelSign() * (1 - AngleToForward(d) / 180) * speed);
}

// Unlike the base version, leaves the growl running and centres later wandering on the start.
void CockroachAI::BecomeCalm() {
  isAttacking = false;
  lastCalmPos = startPos;
}

void CockroachAI::KillEnemy() {
  if (dead) return;
  isAttacking = false;
  if (eng::BoxCollider* b = GetComponent<eng::BoxCollider>()) b->setEnabled(false);
  EnemyBase::KillEnemy();
}
