/*
 * Turns a hit into a sliding shell instead of an instant death. HitByPlayer calls EnterShell,
 * which stores a flat direction and schedules KillEnemy; GetVelocity then slides along shellDir,
 * bouncing off what its probe meets and passing hits on to other enemies. GetRotation spins the
 * shell after a delay, and Respawn restores the walking turtle.
 */
#include "game/enemies/turtle_ai.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "game/player/player_controller.h"
#include "game/core/scene_names.h"

#include <vector>

using eng::Vec3;

TWK_COMPONENT(TurtleAI) {
  DescribeEnemyBase(t);
  t.field("shellSpeed", &TurtleAI::shellSpeed);
  t.field("shellBounceLayers", &TurtleAI::shellBounceLayers);
  t.state("isInShell", &TurtleAI::isInShell);
  t.state("shellDir", &TurtleAI::shellDir);
}

namespace {
float Now() { return static_cast<float>(eng::Time::time()); }
Vec3 FlatNormalized(const Vec3& v) {
  const Vec3 f(v.x, 0, v.z);
  const float l = glm::length(f);
  // A zero vector stands for no direction, and the callers test for it.
  return l < 0.00001f ? Vec3(0.0f) : f / l;
}
}  // namespace

void TurtleAI::HitByPlayer(bool) {
  if (!isInShell && !dead) EnterShell();
}

void TurtleAI::EnterShell() {
  isInShell = true;
  canBecomeInactive = false;
  if (attackTrigger) attackTrigger->SetActive(false);
  if (deathTrigger) deathTrigger->SetActive(false);
  const Vec3 forward = FlatNormalized(Rotation() * eng::kVec3Forward);
  Vec3 away(0.0f);
  // Measured from the player and not from Target(), so a turtle set on something else still slides
  // away from the bear.
  if (const eng::Object* p = PlayerController::t.get()) away = FlatNormalized(Position() - p->transform().position());
  // A bear right on top of it gives no direction: it slides the way it faces.
  shellDir = glm::dot(away, away) > 0 ? away : glm::dot(forward, forward) > 0 ? forward : eng::kVec3Forward;
  const eng::Quat face = eng::AngleAxis(eng::Yaw(shellDir), eng::kVec3Up);
  transform().setRotation(face);
  if (motor) motor->SetRotation(face);
  lockRotation = true;
  if (anim) anim->SetBool("shell", true);
  rotationStartTime = Now() + deathAnimationTime;
  if (deathSound) PlaySound(deathSound, 90, 130, deathVolume, kSoundRange);
  // The name is found through the registration in DescribeEnemyBase, and as KillEnemy is virtual
  // the override below runs.
  Invoke("KillEnemy", kShellTime);
}

eng::Vec3 TurtleAI::Bounce(const Vec3& dir, const Vec3& normal) {
  const Vec3 n = FlatNormalized(normal);
  // A level floor or ceiling has no flat normal, so the direction is kept.
  if (glm::dot(n, n) == 0) return dir;
  // Mirrors the direction in the wall: (0.6, 0, 0.8) against normal (-1, 0, 0) becomes (-0.6, 0,
  // 0.8).
  const Vec3 d = FlatNormalized(dir - 2 * glm::dot(dir, n) * n);
  return glm::dot(d, d) > 0 ? d : dir;
}

eng::Vec3 TurtleAI::GetVelocity() {
  if (!isInShell) return EnemyBase::GetVelocity();
  std::vector<eng::Collider*> own = GetComponents<eng::Collider>();
  eng::RaycastHit hit;
  if (eng::Physics::SphereCast(Position(), kProbeRadius, shellDir, hit, 1, shellBounceLayers,
                               eng::QueryTriggers::Ignore, own)) {
    shellDir = Bounce(shellDir, hit.normal);
    eng::Object& o = hit.collider->object();
    // Another walking turtle hit this way goes into its own shell, while an enemy that needs a
    // landing on its head ignores it.
    if (o.CompareTag(tags::kEnemy))
      if (EnemyBase* e = o.GetComponent<EnemyBase>(); e && e != this) e->HitByPlayer(false);
  }
  return shellDir * shellSpeed + eng::kVec3Up * yVelocity;
}

eng::Quat TurtleAI::GetRotation(const eng::Quat& current) {
  if (!isInShell || Now() < rotationStartTime) return EnemyBase::GetRotation(current);
  const float yaw = eng::Yaw(current * eng::kVec3Forward) + kSpinRate * eng::Time::fixedDeltaTime();
  return eng::AngleAxis(yaw, eng::kVec3Up);
}

void TurtleAI::KillEnemy() {
  // The scheduled call may come after another kill and must not start a second respawn wait.
  if (dead) return;
  dead = true;
  StartRespawnWait();
}

void TurtleAI::Respawn() {
  waitForRespawn = false;
  dead = false;
  isInShell = false;
  lockRotation = false;
  if (anim) anim->SetBool("shell", false);
}
