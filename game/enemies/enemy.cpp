/*
 * Runs a rigid-body enemy as two states, asleep and awake, decided each frame by WakeTest. Update
 * uses lastActive to notice a change of state, then probes the ground, works out the vertical
 * speed, turns toward the target and sets the velocity that Velocity returns for the movement
 * type. Throwing and growling run beside it as routines that end once dead is set. Death goes one
 * way: HitByPlayer turns the component off and schedules Dispawn, which destroys the object.
 */
#include "game/enemies/enemy.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"
#include "game/core/scene_names.h"

using eng::Vec3;

// Invoke and StartRoutine ask for Dispawn and AttackSound by these strings, so a renamed entry
// must be changed there too.
TWK_COMPONENT(Enemy) {
  t.field("movementType", &Enemy::movementType);
  t.field("speed", &Enemy::speed);
  t.field("jump", &Enemy::jump);
  t.field("gravity", &Enemy::gravity);
  t.field("projectile", &Enemy::projectile);
  t.field("groundCheckDistance", &Enemy::groundCheckDistance);
  t.field("groundCheckLayers", &Enemy::groundCheckLayers);
  t.field("range", &Enemy::range);
  t.field("attackSound", &Enemy::attackSound);
  t.field("deathSound", &Enemy::deathSound);
  t.field("explosionSound", &Enemy::explosionSound);
  t.field("attackVolume", &Enemy::attackVolume);
  t.field("deathVolume", &Enemy::deathVolume);
  t.field("deathFX", &Enemy::deathFX);
  t.field("deathAnimationTime", &Enemy::deathAnimationTime);
  t.field("shadow", &Enemy::shadow);
  t.state("dir", &Enemy::dir);
  t.state("isGrounded", &Enemy::isGrounded);
  t.state("lastActive", &Enemy::lastActive);
  t.state("dead", &Enemy::dead);
  t.method("Dispawn", &Enemy::Dispawn);
  t.method("ResetPos", &Enemy::ResetPos);
  t.method("SetRange", &Enemy::SetRange);
  t.routine("AttackSound", &Enemy::AttackSound);
}

namespace {
Vec3 FlatDir(const Vec3& v) {
  const Vec3 f(v.x, 0, v.z);
  const float l = glm::length(f);
  return l < 0.00001f ? Vec3(0.0f) : f / l;
}
Vec3 SafeDir(const Vec3& v) {
  const float l = glm::length(v);
  return l < 0.00001f ? Vec3(0.0f) : v / l;
}
void Sound(const eng::AudioClipPtr& clip, const Vec3& at, float lo, float hi, float volume, float range) {
  if (!clip) return;
  if (GameManager* gm = GameManager::instance.get()) gm->CreateSound(clip, at, lo, hi, volume, range);
}
}  // namespace

void Enemy::Start() {
  body = GetComponent<eng::Rigidbody>();
  if (!target) target = PlayerController::t;
  SetRange(range);
  startPos = transform().position();
  if (eng::Rigidbody* b = body.get()) b->setVelocity(Vec3(0, -1, 0));
  if (object().childCount() > 0) anim = object().child(0)->GetComponent<eng::Animator>();
  if (eng::Animator* a = anim.get()) a->setEnabled(false);
  StartRoutine(AnimationOffset());
  if (movementType == MovementType::Throw && !projectile.empty()) StartRoutine(ThrowRoutine());
  SetFricition(true);
}

// Takes plain units and stores squares, ready to compare with dot products: 20 gives 400 to wake
// and 625 to stay awake. Passing the stored range back in would square it twice.
void Enemy::SetRange(float newRange) {
  range = newRange * newRange;
  activeRange = (newRange + 5) * (newRange + 5);
}

void Enemy::ResetPos() { transform().setPosition(startPos); }
void Enemy::SetTarget(eng::Object* newTarget) { target = newTarget; }

// Holds the animator off for a random time of up to about two seconds, so enemies that start
// together don't move in step.
eng::Routine Enemy::AnimationOffset() {
  co_await eng::WaitSeconds(eng::Random::Range(0, 20) / 10.0);
  if (eng::Animator* a = anim.get()) a->setEnabled(true);
}

// Asleep, high friction helps the body stay where it rests; awake, none lets the velocity set in
// Update act without drag from the ground.
void Enemy::SetFricition(bool on) {
  if (auto* c = GetComponent<eng::CapsuleCollider>()) {
    c->material.friction = on ? 1.0f : 0.0f;
    c->material.frictionCombine = on ? eng::CombineMode::Maximum : eng::CombineMode::Minimum;
  }
}

bool Enemy::WakeTest(const Vec3& player) const {
  const Vec3 p = transform().position();
  if (glm::dot(player - p, player - p) >= (lastActive ? activeRange : range)) return false;
  // Only waking needs a clear line; an awake enemy keeps chasing a target behind cover.
  if (!lastActive) {
    eng::RaycastHit hit;
    if (eng::Physics::Linecast(p + eng::kVec3Up, player, hit, groundCheckLayers, eng::QueryTriggers::Ignore))
      return false;
  }
  // Tests a point one unit below the target's position, so a swimmer sleeps until the target is
  // that deep in its water.
  if (movementType == MovementType::Swim && !waterBounds.Contains(player - eng::kVec3Up)) return false;
  const CinematicManager* cm = CinematicManager::instance.get();
  const PlayerController* pc = PlayerController::instance.get();
  // During a cinematic it sleeps unless the player repels enemies.
  return !(cm && cm->isRunning) || (pc && pc->RepelEnemies());
}

void Enemy::Update() {
  eng::Object* t = target.get();
  eng::Rigidbody* b = body.get();
  if (dead || !t || !b || eng::Time::timeScale() < 0.1f) return;
  const Vec3 player = t->transform().position();
  const bool awake = WakeTest(player);
  if (!awake) {
    if (lastActive) {
      if (anim) anim->SetBool("active", false);
      StopRoutine("AttackSound");
      if (movementType == MovementType::Swim) {
        Vec3 p = transform().position();
        p.y = waterBounds.Max().y;
        transform().setPosition(p);
      }
      SetFricition(true);
    }
    lastActive = false;
    b->setVelocity(gravity == 0 ? Vec3(0.0f) : Vec3(0, -kSleepFall, 0));
    return;
  }
  GroundCheck();
  if (!lastActive) {
    if (anim) anim->SetBool("active", true);
    StartRoutine("AttackSound");
    SetFricition(false);
  }
  lastActive = true;
  const float dt = eng::Time::deltaTime();
  // On the ground a hopper gets its jump speed again and the others 0; in the air gravity adds up.
  // With jump 10 and gravity 25 the rise ends after 0.4 s.
  if (isGrounded) yVelocity = movementType == MovementType::Jump ? jump : 0;
  else yVelocity -= dt * gravity;
  const Vec3 to = FlatDir(player - transform().position());
  // Straight above or below the target there is no flat direction, so the present yaw is kept.
  const eng::Quat goal = eng::AngleAxis(glm::dot(to, to) > 0 ? eng::Yaw(to) : eng::Yaw(transform().forward()), eng::kVec3Up);
  const eng::Quat newRot = eng::RotateTowards(transform().rotation(), goal, kTurnRate * dt);
  const PlayerController* pc = PlayerController::instance.get();
  // The sign flips the motion but not the facing: a repelled enemy backs away while looking at the
  // target.
  const float s = pc && pc->RepelEnemies() ? -1.0f : 1.0f;
  const Vec3 v = Velocity(newRot, player, s);
  b->setVelocity(v);
  dir = v;
  transform().setRotation(newRot);
}

eng::Vec3 Enemy::Velocity(const eng::Quat& newRot, const Vec3& player, float s) const {
  const Vec3 p = transform().position();
  switch (movementType) {
    case MovementType::Walk:
    case MovementType::Throw:
      if (isGrounded) {
        eng::RaycastHit hit;
        // Looks down from one unit ahead and one above the origin over 3 units, so ground more
        // than 2 units below the origin counts as a drop. In the air the check is skipped and a
        // fall goes on.
        if (!eng::Physics::Raycast(p + FlatDir(player - p) + eng::kVec3Up, -eng::kVec3Up, hit, 3, groundCheckLayers,
                                   eng::QueryTriggers::Ignore))
          return Vec3(0.0f);  // halts at an edge
      }
      [[fallthrough]];
    case MovementType::Jump:
      return newRot * Vec3(0, yVelocity, s * speed) + Vec3(0, -1, 0);
    case MovementType::Fly:
      return SafeDir(player - eng::kVec3Up - p) * static_cast<float>(speed) * s;
    case MovementType::Swim:
      if (p.y > waterBounds.Max().y) return Vec3(0, -1, 0);
      return SafeDir(player - p) * static_cast<float>(speed) * s;
  }
  return Vec3(0.0f);
}

void Enemy::GroundCheck() {
  eng::RaycastHit hit;
  const Vec3 p = transform().position();
  // The ray reaches 5 units so that the shadow finds the ground during a hop, but only a hit
  // nearer than groundCheckDistance counts as standing.
  if (eng::Physics::Raycast(p, -eng::kVec3Up, hit, 5, groundCheckLayers, eng::QueryTriggers::Ignore)) {
    isGrounded = hit.distance < groundCheckDistance;
    if (eng::Object* s = shadow.get())
      s->transform().SetPositionAndRotation(hit.point + hit.normal * 0.1f, eng::LookRotation(hit.normal));
  } else {
    isGrounded = false;
    if (eng::Object* s = shadow.get()) s->transform().setPosition(Vec3(0, -1, 0));
  }
}

eng::Routine Enemy::AttackSound() {
  while (!dead) {
    Sound(attackSound, transform().position(), 80, 120, attackVolume, 40);
    co_await eng::WaitSeconds(eng::Random::Range(2, 6));
  }
}

// An awake round takes the 0.7 s wind-up plus jump seconds, 10.7 s with the default of 10. Asleep,
// it looks at lastActive again only after each full wait.
eng::Routine Enemy::ThrowRoutine() {
  while (!dead) {
    if (lastActive) {
      if (anim) anim->SetTrigger("throw");
      co_await eng::WaitSeconds(kThrowWindUp);
      // Death may have come during the wind-up. The aim is also taken after it, toward where the
      // target is by then.
      if (dead) co_return;
      const Vec3 from = transform().position() + eng::kVec3Up;
      Vec3 aim = target ? target->transform().position() - from : transform().forward();
      eng::World().Instantiate(projectile, from, eng::LookRotation(aim));
    }
    co_await eng::WaitSeconds(jump);
  }
}

void Enemy::OnTriggerEnter(eng::Collider& other) {
  eng::Object& o = other.object();
  // A swimmer takes the water's bounds for WakeTest and Velocity; the other types die there. A
  // thrower is spared by hazards but not by water.
  if (o.CompareTag(tags::kSwim)) {
    // The bounds of the very collider met: the water object may carry other colliders too.
    if (movementType == MovementType::Swim) waterBounds = other.bounds();
    else HitByPlayer();
  } else if (o.CompareTag(tags::kDamage) && movementType != MovementType::Throw) {
    HitByPlayer();
  }
}

void Enemy::HitByPlayer() {
  if (dead) return;
  dead = true;
  Sound(deathSound, transform().position(), 90, 130, deathVolume, 40);
  if (anim) anim->SetBool("dead", true);
  // Turning every collider off and then the first one back on leaves the body a single shape to
  // land on, and ignoring the bear's capsule lets the player walk through it.
  for (eng::Collider* c : GetComponentsInChildren<eng::Collider>(true)) c->setEnabled(false);
  if (eng::Collider* first = GetComponent<eng::Collider>()) {
    first->setEnabled(true);
    if (const PlayerController* pc = PlayerController::instance.get())
      if (eng::CapsuleCollider* bear = pc->capsule.get()) eng::Physics::IgnoreCollision(*first, *bear);
  }
  if (eng::Rigidbody* b = body.get()) b->setVelocity(Vec3(0, -20, 0));
  Invoke("Dispawn", deathAnimationTime);
  setEnabled(false);
}

void Enemy::Dispawn() {
  if (!deathFX.empty()) eng::World().Instantiate(deathFX, transform().position() + eng::kVec3Up, eng::kQuatIdentity);
  Sound(explosionSound, transform().position(), 90, 110, 0.8f, 50);
  eng::Destroy(&object());
}
