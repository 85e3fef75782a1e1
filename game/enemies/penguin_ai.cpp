/*
 * Switches the base chase to a straight slide and back. Update starts or stops the slide from
 * anger, distance and the rest timer; while isSliding is set, GetVelocity and GetRotation return
 * what StartSlide stored. StopSlide also starts the rest.
 */
#include "game/enemies/penguin_ai.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"

using eng::Vec3;

TWK_COMPONENT(PenguinAI) {
  DescribeEnemyBase(t);
  t.field("slideSpeed", &PenguinAI::slideSpeed);
  t.field("slideRange", &PenguinAI::slideRange);
  t.state("isSliding", &PenguinAI::isSliding);
  t.state("nextSlideTime", &PenguinAI::nextSlideTime);
}

namespace {
float Now() { return static_cast<float>(eng::Time::time()); }
}  // namespace

void PenguinAI::Start() {
  EnemyBase::Start();
  slideRange *= slideRange;
}

void PenguinAI::Update() {
  EnemyBase::Update();
  if (dead) return;
  eng::Object* t = Target();
  bool slide = false;
  if (t && isAngry && Now() > nextSlideTime) {
    const Vec3 d = t->transform().position() - Position();
    slide = glm::dot(d, d) < slideRange;
  }
  if (slide && !isSliding) StartSlide();
  else if (!slide && isSliding) StopSlide();
  if (!isSliding) return;
  const Vec3 f = Rotation() * eng::kVec3Forward;
  eng::RaycastHit hit;
  // The reversed normal is compared with the heading: 0 degrees is head-on, so a wall met at 60
  // degrees lets the slide go on.
  if (eng::Physics::Raycast(Feet() + eng::kVec3Up, f, hit, 1, GetGroundLayers(), eng::QueryTriggers::Ignore) &&
      eng::Angle(-hit.normal, f) < kWallAngle)
    StopSlide();
}

void PenguinAI::StartSlide() {
  Vec3 d = Target()->transform().position() - Position();
  d.y = 0;
  // A target straight above or below leaves no flat direction, and normalizing a zero vector would
  // give NaN.
  if (glm::dot(d, d) < 1e-10f) d = Rotation() * eng::kVec3Forward;
  slideDir = glm::normalize(d) * slideSpeed;
  targetRot = eng::AngleAxis(eng::Yaw(slideDir), eng::kVec3Up);
  lockRotation = true;
  isSliding = true;
  if (anim) anim->SetBool("slide", true);
}

void PenguinAI::StopSlide() {
  lockRotation = false;
  nextSlideTime = Now() + kRest;
  isSliding = false;
  if (anim) anim->SetBool("slide", false);
}

eng::Vec3 PenguinAI::GetVelocity() {
  if (isSliding) return slideDir + eng::kVec3Up * yVelocity;
  return EnemyBase::GetVelocity();
}

eng::Quat PenguinAI::GetRotation(const eng::Quat& current) {
  if (isSliding) return targetRot;
  return EnemyBase::GetRotation(current);
}

void PenguinAI::BecomeCalm() {
  EnemyBase::BecomeCalm();
  if (isSliding) StopSlide();
}

void PenguinAI::Respawn() {
  waitForRespawn = false;
  dead = false;
  // Update no longer ends a slide once dead is set, so the rotation lock and the animator flag are
  // cleared here.
  StopSlide();
}
