/*
 * Drives motor-based enemies from sight of the player to movement, death and return. Awake makes
 * the component the motor's controller; in the physics step BeforeCharacterUpdate settles fall
 * speed, anger and goal, and the rotation and velocity callbacks steer toward targetPos, through
 * virtual stages that derived kinds replace one by one. The frame update follows the camera range,
 * which fades the enemy in and out and brings a dead one back. dead and waitForRespawn mark the
 * way from KillEnemy through StartRespawnWait to Respawn.
 */
#include "game/enemies/enemy_base.h"

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/noise.h"
#include "engine/math/random.h"
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/core/twk_utils.h"
#include "game/player/player_controller.h"
#include "game/core/scene_names.h"

#include <algorithm>
#include <cmath>

using eng::Quat;
using eng::Vec3;

TWK_COMPONENT(EnemyBase) { DescribeEnemyBase(t); }

namespace {
float Now() { return static_cast<float>(eng::Time::time()); }
float Step() { return eng::Time::fixedDeltaTime(); }
float Dist2(const Vec3& a, const Vec3& b) { return glm::dot(a - b, a - b); }
Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }
Vec3 FlatDir(const Vec3& v) {
  const Vec3 f = Flat(v);
  const float l = glm::length(f);
  return l < 0.00001f ? Vec3(0.0f) : f / l;
}
}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void EnemyBase::Awake() {
  if (!motor) motor = GetComponent<eng::CharacterMotor>();
  if (eng::CharacterMotor* m = motor.get()) m->setController(this);
  body = GetComponent<eng::Rigidbody>();
  startPos = targetPos = lastCalmPos = transform().position();
  GameManager::onResetEnemies.Listen(*this, [this] {
    if (isActiveAndEnabled()) ResetPos();
  });
  if (eng::Transform* model = Model()) {
    anim = model->object().GetComponent<eng::Animator>();
    // One axis stands for all three: LoadAnim scales the model evenly by this value, so an
    // unevenly scaled model would lose its shape.
    modelScale = model->localScale().y;
  }
  if (!attackTrigger)
    if (eng::Transform* a = transform().Find(paths::kAttackTrigger)) attackTrigger = &a->object();
  if (!deathTrigger)
    if (eng::Transform* d = transform().Find(paths::kDeathTrigger)) deathTrigger = &d->object();
}

// Both ranges are squared in place, so this must run once, on plain units. BecomeCalm is virtual:
// a derived kind's own version runs here, before the rest of its Start.
void EnemyBase::Start() {
  if (!target) target = PlayerController::t;
  SetRange(angerRange);
  randomSeed = eng::Random::Range(0, 10000);
  respawnRange *= respawnRange;
  BecomeCalm();
}

void EnemyBase::Update() {
  // Runs for dead enemies too, since their return is decided there.
  UpdateActiveRange();
  if (!dead && smartShadowPlacement && IsVisibleByCamera()) PlaceShadow();
}

void EnemyBase::OnTriggerEnter(eng::Collider& other) {
  if (ignoreDeathTriggers) return;
  if (other.object().CompareTag(tags::kSwim) || other.object().CompareTag(tags::kDamage)) HitByPlayer(false);
}

// ---- the physics step ---------------------------------------------------------------------------

void EnemyBase::BeforeCharacterUpdate(float) {
  if (dead) return;
  // On the ground only downward speed is cleared, so an upward push survives.
  if (IsGrounded()) {
    if (yVelocity < 0) yVelocity = 0;
  } else if (yVelocity > kFallLimit) {
    yVelocity -= gravity * Step();
  }
  UpdateAnger();
  PickTargetPos();
  isMoving = Dist2(Position(), targetPos) > targetDistanceRadius;
  if (anim) anim->SetBool("walk", isMoving);
}

// Turns sight into one-time changes of mood. angryLastFrame must keep its old value until the end,
// because CanSeePlayer picks its range and sight rules by it.
void EnemyBase::UpdateAnger() {
  isAngry = CanSeePlayer();
  if (!isAngry && angryLastFrame) BecomeCalm();
  else if (isAngry && !angryLastFrame) BecomeAngry();
  angryLastFrame = isAngry;
}

void EnemyBase::UpdateRotation(Quat& currentRotation, float) { currentRotation = GetRotation(currentRotation); }

void EnemyBase::UpdateVelocity(Vec3& currentVelocity, float) {
  // A dead enemy falls at the steady speed KillEnemy gave it, as BeforeCharacterUpdate returns
  // before applying gravity.
  if (!isMoving || dead) currentVelocity = eng::kVec3Up * yVelocity;
  else currentVelocity = GetVelocity();
  // A grounded motor would hold the enemy down, so it is released before it rises or floats.
  if ((yVelocity > 0.1f || gravity == 0) && IsGrounded())
    if (eng::CharacterMotor* m = motor.get()) m->ForceUnground(0.1f);
}

bool EnemyBase::IsColliderValidForCollisions(eng::Collider& c) {
  if (!dead) return true;
  eng::Object* t = target.get();
  return !(t && &c.object() == t);
}

// ---- sight, goals, steering ---------------------------------------------------------------------

bool EnemyBase::CanSeePlayer() {
  eng::Object* t = Target();
  if (!t) return false;
  const Vec3 tp = t->transform().position();
  // Two radii keep the mood from flickering at the border: with a range of 20 it turns angry
  // inside 20 units and stays so inside 25. Cover matters only for the first sight.
  if (Dist2(Position(), tp) >= (angryLastFrame ? calmDownRange : angerRange)) return false;
  if (!angryLastFrame) {
    eng::RaycastHit hit;
    if (eng::Physics::Linecast(Feet() + eng::kVec3Up, tp, hit, GetGroundLayers(), eng::QueryTriggers::Ignore))
      return false;
  }
  const CinematicManager* cm = CinematicManager::instance.get();
  // In a cinematic only a repelling player provokes it, and the same sign then drives it away.
  if (cm && cm->isRunning) return RepelSign() < 0;
  return true;
}

void EnemyBase::PickTargetPos() {
  if (isAngry) {
    if (eng::Object* t = Target()) targetPos = t->transform().position();
  } else if (Now() > nextRandomMove && IsVisibleByCamera()) {
    PickRandomMovePos();
  }
}

void EnemyBase::PickRandomMovePos() {
  const eng::Vec2 c = eng::Random::InsideUnitCircle();
  // Centred on lastCalmPos rather than the present place, so repeated picks don't carry it ever
  // farther off.
  Vec3 p = lastCalmPos + Vec3(c.x, 0, c.y) * randomMoveRange;
  const Vec3 lift = Feet() - Position() + eng::kVec3Up;  // one unit above the feet at p
  eng::RaycastHit hit;
  if (eng::Physics::Linecast(Feet() + eng::kVec3Up, p + lift, hit, GetGroundLayers(), eng::QueryTriggers::Ignore))
    p = Position();
  targetPos = p;
  // A stopped enemy (speed 0 for a moment) would otherwise never wander again.
  const float s = speed > 0 ? speed : 1.0f;
  // Slow enemies wait longer: at speed 5, about 4 to 8 seconds.
  nextRandomMove = Now() + static_cast<float>(eng::Random::Range(20, 40)) / s;
}

eng::Vec3 EnemyBase::GetVelocity() {
  const Vec3 d = FlatDir(targetPos - Position());
  if (avoidFalling && IsGrounded()) {
    eng::RaycastHit hit;
    // Probes one unit ahead, from one above the feet, over 3 units: a drop deeper than 2 units
    // halts it, leaving only the vertical speed.
    const bool ground = eng::Physics::Raycast(Feet() + d + eng::kVec3Up, -eng::kVec3Up, hit, 3, GetGroundLayers(),
                                              eng::QueryTriggers::Ignore);
    if (anim) anim->SetBool("walk", ground);
    if (!ground) return eng::kVec3Up * yVelocity;
  }
  const float a = AngleToForward(d);
  // Speed shrinks with the turn still to make: at speed 10, calm and 90 degrees off, 10 * 0.2 *
  // 0.5 gives 1. A repelled enemy gets a negative value and backs away.
  const float v = RepelSign() * SpeedFactor() * speed * (1 - a / 180);
  return Rotation() * Vec3(0, yVelocity, v);
}

eng::Quat EnemyBase::GetRotation(const Quat& current) {
  if (lockRotation) return current;
  targetRot = eng::AngleAxis(WobbledYawToTarget(), eng::kVec3Up);
  eng::RaycastHit hit;
  const Vec3 ahead = targetRot * eng::kVec3Forward;
  // With a wall within one unit in the wanted direction, it turns to run along the wall, to the
  // side chosen by the sign of the turn. Facing yaw 0 and wanting 30, straight into a wall, side
  // is positive and the goal becomes -60, a smaller turn than 120.
  if (eng::Physics::Raycast(Feet() + eng::kVec3Up, ahead, hit, 1, GetGroundLayers(), eng::QueryTriggers::Ignore)) {
    const float side = eng::SignedAngle(current * eng::kVec3Forward, ahead, eng::kVec3Up);
    const Vec3 wall = FlatDir(-hit.normal);
    if (glm::dot(wall, wall) > 0)
      targetRot = eng::LookRotation(wall) * eng::AngleAxis(side >= 0 ? -90.0f : 90.0f, eng::kVec3Up);
  }
  return eng::RotateTowards(current, targetRot, rotationSpeed * Step());
}

// Noise sways the yaw by up to about 20 degrees either way: a value of 0.5 adds nothing, 0.75 adds
// 10.
float EnemyBase::WobbledYawToTarget() const {
  return eng::Yaw(FlatDir(targetPos - Position())) + 20 * (2 * Noise(Now()) - 1);
}

// Angry speed drifts between about 0.7 and 1.3 of full; calm speed is a fixed fifth.
float EnemyBase::SpeedFactor() const { return isAngry ? 1 + 0.3f * (2 * Noise(Now() * 0.5f) - 1) : 0.2f; }

float EnemyBase::AngleToForward(const Vec3& d) const {
  const Vec3 f = Rotation() * eng::kVec3Forward;
  if (glm::dot(d, d) < 1e-10f || glm::dot(f, f) < 1e-10f) return 0;
  return eng::Angle(d, f);
}

// The seed picks a separate line through the noise, so enemies reading the same clock don't sway
// together.
float EnemyBase::Noise(float x) const { return eng::PerlinNoise(x, static_cast<float>(randomSeed)); }

float EnemyBase::RepelSign() {
  const PlayerController* p = PlayerController::instance.get();
  return p && p->RepelEnemies() ? -1.0f : 1.0f;
}

// ---- anger and growls ---------------------------------------------------------------------------

void EnemyBase::BecomeAngry() {
  if (eng::Rigidbody* b = body.get()) b->interpolation = eng::Interpolation::Interpolate;
  if (anim) anim->SetBool("angry", true);
  // One growl at a time: a kind that keeps growling when calm must not start a second one.
  if (!growlRoutine) growlRoutine = StartRoutine("AttackSound");
}

void EnemyBase::BecomeCalm() {
  if (eng::Rigidbody* b = body.get()) b->interpolation = eng::Interpolation::None;
  // Later wandering starts from where it lost the target, not from home.
  lastCalmPos = Position();
  if (anim) anim->SetBool("angry", false);
  StopRoutine("AttackSound");
}

eng::Routine EnemyBase::AttackSound() {
  while (!dead && !waitForRespawn) {
    PlaySound(attackSound, 80, 120, attackVolume, kSoundRange);
    co_await eng::WaitSeconds(eng::Random::Range(20, 50) / 10.0);
  }
}

void EnemyBase::PlaySound(const eng::AudioClipPtr& clip, float minPitch, float maxPitch, float volume, float range) {
  if (!clip) return;
  if (GameManager* gm = GameManager::instance.get()) gm->CreateSound(clip, Position(), minPitch, maxPitch, volume, range);
}

// ---- death and respawn --------------------------------------------------------------------------

void EnemyBase::HitByPlayer(bool) {
  if (!dead) KillEnemy();
}

// The flag blocks a second death. The body stays, falling and passable for the player, until
// deathAnimationTime has run out and StartRespawnWait takes over.
void EnemyBase::KillEnemy() {
  if (dead) return;
  dead = true;
  if (deathSound) PlaySound(deathSound, 90, 130, deathVolume, kSoundRange);
  yVelocity = -10;
  if (eng::Animator* a = anim.get()) {
    a->SetTrigger("dead");
    a->speed = 1;
  }
  isAngry = isMoving = false;
  if (attackTrigger) attackTrigger->SetActive(false);
  if (deathTrigger) deathTrigger->SetActive(false);
  IgnorePlayerCollisions(true);
  Invoke("StartRespawnWait", deathAnimationTime);
}

// With a delay of 0 the object is destroyed, yet the lines below still run, so effect and sound
// come either way. Both are placed before SetPosition, while the body is still where it died. dead
// stays set until Respawn.
void EnemyBase::StartRespawnWait() {
  if (respawnDelay == 0) eng::Destroy(&object());
  waitForRespawn = true;
  canBecomeInactive = true;
  isAngry = isMoving = false;
  respawnTime = Now() + static_cast<float>(respawnDelay);
  const Vec3 at = Position() + eng::kVec3Up;
  if (!deathFX.empty()) eng::World().Instantiate(deathFX, at, eng::kQuatIdentity);
  PlaySound(explosionSound, 90, 110, 0.8f, kVanishRange);
  SetPosition(startPos);
  lastCalmPos = startPos;
  SetEnemyActive(false);
}

// Clears the flags only; UpdateActiveRange then finds dead false and starts the fade that switches
// the parts back on.
void EnemyBase::Respawn() {
  waitForRespawn = false;
  dead = false;
}

// ---- the camera's active range ------------------------------------------------------------------

void EnemyBase::UpdateActiveRange() {
  const eng::Camera* cam = CameraManager::ViewCamera();
  if (!cam) return;
  const Vec3 c = cam->transform().position();
  // An active enemy stays on while either it or its start is near the camera; an inactive one
  // comes on only by its own position.
  const bool now =
      Dist2(Position(), c) < respawnRange || (isWithinActiveRange && Dist2(startPos, c) < respawnRange);
  if (now == isWithinActiveRange || !canBecomeInactive) return;
  isWithinActiveRange = now;
  // Tested only as the enemy comes into range. Killed in view with a 10 s wait, it stays gone
  // until the camera leaves and returns after that time; a return at 6 s means leaving once more.
  if (now && waitForRespawn && Now() > respawnTime) Respawn();
  if (!dead) {
    // Two fades at once would both write the model's scale.
    TWKUtils::TryStopRoutine(this, fadeRoutine);
    fadeRoutine = StartRoutine(LoadAnim(isWithinActiveRange));
  }
}

eng::Routine EnemyBase::LoadAnim(bool fadeIn) {
  if (fadeIn) SetEnemyActive(true);
  if (eng::Animator* a = anim.get()) a->setEnabled(false);
  float t = 0;
  while (t < 1) {
    if (eng::Transform* m = Model()) m->setLocalScale(Vec3(modelScale * (fadeIn ? t : 1 - t)));
    co_await eng::EndOfFrame();
    // Two per second, so a fade lasts half a second.
    t += 2 * eng::Time::deltaTime();
  }
  if (eng::Transform* m = Model()) m->setLocalScale(Vec3(fadeIn ? modelScale : 0.0f));
  if (fadeIn) {
    if (eng::Animator* a = anim.get()) {
      a->setEnabled(true);
      a->Play("idle");
    }
  } else {
    // Goes home only once shrunk to nothing, so the jump isn't seen.
    SetPosition(startPos);
    lastCalmPos = startPos;
    SetEnemyActive(false);
  }
}

// ---- the shadow ---------------------------------------------------------------------------------

void EnemyBase::PlaceShadow() {
  eng::Object* s = shadow.get();
  if (!s) return;
  eng::Transform& st = s->transform();
  if (IsGrounded()) {
    st.setPosition(Feet() + Vec3(0, 0.02f, 0));
    return;
  }
  eng::RaycastHit hit;
  // In the air the shadow drops to ground up to 5 units below and tilts with it; with none there
  // it is parked under the world origin.
  if (eng::Physics::Raycast(Feet(), -eng::kVec3Up, hit, 5, GetGroundLayers(), eng::QueryTriggers::Ignore)) {
    st.setPosition(hit.point + hit.normal * 0.05f);
    st.setRotation(eng::LookRotation(hit.normal));
  } else {
    st.setPosition(Vec3(0, -1, 0));
  }
}

// ---- operations ---------------------------------------------------------------------------------

void EnemyBase::ResetPos() {
  SetPosition(startPos);
  lastCalmPos = startPos;
}

void EnemyBase::SetRange(float range) {
  angerRange = range * range;
  calmDownRange = (range + 5) * (range + 5);
}

void EnemyBase::SetTarget(eng::Object* newTarget) { target = newTarget; }

// Takes plain units. Call it after Start, which would square the stored value again.
void EnemyBase::OverrideRespawnRange(float range) { respawnRange = range * range; }

void EnemyBase::OverrideStartPos(const Vec3& point) { startPos = point; }

// An enabled motor keeps its own position and has to be told of the move; with it off or absent
// the transform is enough.
void EnemyBase::SetPosition(const Vec3& point) {
  eng::CharacterMotor* m = motor.get();
  if (m && m->enabled()) m->SetPosition(point);
  else transform().setPosition(point);
}

bool EnemyBase::IsGrounded() const {
  const eng::CharacterMotor* m = motor.get();
  return m && m->IsStableOnGround();
}

int EnemyBase::GetGroundLayers() const {
  const eng::CharacterMotor* m = motor.get();
  return m ? m->stableGroundLayers : 1;
}

// Judged by the renderer on the model's first child. With none there the enemy counts as unseen,
// so it doesn't wander when calm and its shadow isn't placed.
bool EnemyBase::IsVisibleByCamera() const {
  const eng::Transform* model = Model();
  if (!model || model->childCount() == 0) return false;
  const auto* r = model->GetChild(0)->object().GetComponent<eng::Renderer>();
  return r && r->isVisible();
}

void EnemyBase::EnablePhysics(bool enable) {
  eng::CharacterMotor* m = motor.get();
  if (m) m->setEnabled(enable);
  transform().setLocalScale(Vec3(1.0f));
  for (eng::Collider* c : GetComponents<eng::Collider>()) c->setEnabled(enable);
  if (eng::MotorSystem* ms = eng::MotorSystem::Get(); ms && m) {
    if (enable) ms->Register(*m);
    else ms->Unregister(*m);
  }
}

void EnemyBase::EnableChildren(eng::Transform* parent, bool enable) {
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->object().SetActive(enable);
}

void EnemyBase::ChangeChildrenColor(eng::Transform* parent, const eng::Color& color) {
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i)
    if (auto* r = parent->GetChild(i)->object().GetComponent<eng::MeshRenderer>())
      if (eng::MaterialRef m = r->material()) m->setColor(color);
}

// Switches on what a fade-out or death switched off. Contact with the player is restored only on
// activation, undoing the ignore set in KillEnemy.
void EnemyBase::SetEnemyActive(bool active) {
  EnablePhysics(active);
  EnableChildren(Model(), active);
  if (attackTrigger) attackTrigger->SetActive(active);
  if (deathTrigger) deathTrigger->SetActive(active);
  if (shadow) shadow->SetActive(active);
  if (active) {
    IgnorePlayerCollisions(false);
    if (eng::Animator* a = anim.get()) a->Rebind();
  }
}

void EnemyBase::IgnorePlayerCollisions(bool ignore) {
  const PlayerController* p = PlayerController::instance.get();
  eng::CapsuleCollider* bear = p ? p->capsule.get() : nullptr;
  if (!bear) return;
  for (eng::Collider* c : GetComponents<eng::Collider>()) eng::Physics::IgnoreCollision(*c, *bear, ignore);
}

// ---- helpers ------------------------------------------------------------------------------------

eng::Object* EnemyBase::Target() {
  if (eng::Object* t = target.get(); t && !t->destroying()) return t;
  // What it chased is gone (the companion's head in the hive): back to the player.
  target = PlayerController::t;
  return target.get();
}

eng::Vec3 EnemyBase::Position() const { return transform().position(); }

eng::Quat EnemyBase::Rotation() const {
  const eng::CharacterMotor* m = motor.get();
  return m && m->enabled() ? m->transientRotation() : transform().rotation();
}

// Takes the origin as the capsule's centre: height 2 at scale 1.5 puts the feet 1.5 units below
// it. Without a capsule the origin itself serves.
eng::Vec3 EnemyBase::Feet() const {
  const eng::CharacterMotor* m = motor.get();
  const eng::CapsuleCollider* c = m ? m->capsule() : GetComponent<eng::CapsuleCollider>();
  const float half = c ? c->height * 0.5f * transform().lossyScale().y : 0.0f;
  return Position() - eng::kVec3Up * half;
}

eng::Transform* EnemyBase::Model() const { return transform().childCount() > 0 ? transform().GetChild(0) : nullptr; }
