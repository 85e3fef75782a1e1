/*
 * Switches the enemy between buried and out. BecomeAngry and BecomeCalm each finish with
 * SetBuried, which toggles model, triggers, shadow and physics together. LoadAnim moves the bear
 * back to its start as it goes inactive.
 */
#include "game/enemies/sand_bear_ai.h"

#include "engine/anim/animator.h"

using eng::Vec3;

TWK_COMPONENT(SandBearAI) { DescribeEnemyBase(t); }

void SandBearAI::FixedUpdate() {
  const eng::CharacterMotor* m = motor.get();
  // With the motor on, its own step already runs the test, so this covers just the time it is off.
  if (m && !m->enabled() && isWithinActiveRange && !dead) UpdateAnger();
}

void SandBearAI::PickTargetPos() {
  if (isAngry) {
    if (eng::Object* t = Target()) targetPos = t->transform().position();
  } else {
    targetPos = Position();
  }
}

void SandBearAI::BecomeAngry() {
  EnemyBase::BecomeAngry();
  if (eng::Object* t = Target()) {
    const Vec3 d = t->transform().position() - Position();
    // A target straight above or below gives no yaw, so the facing stays as it is.
    if (d.x * d.x + d.z * d.z > 1e-10f) {
      const eng::Quat face = eng::AngleAxis(eng::Yaw(d), eng::kVec3Up);
      transform().setRotation(face);
      if (motor) motor->SetRotation(face);
    }
  }
  SetBuried(false);
}

void SandBearAI::BecomeCalm() {
  EnemyBase::BecomeCalm();
  if (!IsGrounded()) {
    eng::RaycastHit hit;
    // The ray starts one unit above the feet, so 20 units reach 19 below them; the hit point is
    // then raised by the feet-to-centre distance.
    if (eng::Physics::Raycast(Feet() + eng::kVec3Up, -eng::kVec3Up, hit, kBuryProbe, GetGroundLayers(),
                              eng::QueryTriggers::Ignore))
      SetPosition(hit.point + (Position() - Feet()));
  }
  SetBuried(true);
}

void SandBearAI::SetBuried(bool buried) {
  EnableChildren(Model(), !buried);
  // A buried bear is out of play: its hit boxes would hurt or be hit from under the sand.
  if (attackTrigger) attackTrigger->SetActive(!buried);
  if (deathTrigger) deathTrigger->SetActive(!buried);
  if (shadow) shadow->SetActive(!buried);
  EnablePhysics(!buried);
}

eng::Routine SandBearAI::LoadAnim(bool fadeIn) {
  if (fadeIn) {
    SetEnemyActive(true);
    if (eng::Animator* a = anim.get()) {
      a->setEnabled(true);
      a->Play("idle");
    }
    // Back in range but calm: under the sand again, not standing idle in view.
    if (!isAngry) SetBuried(true);
  } else {
    SetPosition(startPos);
    lastCalmPos = startPos;
    SetEnemyActive(false);
  }
  // The co_await makes this function a coroutine, which its return type needs.
  co_await eng::NextFrame();
}
