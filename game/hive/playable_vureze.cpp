/*
 * Lets the player steer a companion in place of the bear, on surfaces whose up need not be the
 * world's. As the motor's controller it keeps a gravity frame and a heading inside it
 * (UpdateRotation), builds _dir in that frame and turns it into world velocity (UpdateVelocity),
 * then feeds the animator and notes the last ground (AfterCharacterUpdate). Activate opens the
 * first two callbacks and hands over hearts and camera; DestroyVureze hands them back. Attack,
 * dash and damage are routines that meet in shared flags: _canAttack bars a second action, while
 * _isAttacking and _isInvulnerable bar damage.
 */
#include "game/hive/playable_vureze.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "game/camera/vureze_camera.h"
#include "game/core/game_manager.h"
#include "game/core/health_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"
#include "game/enemies/enemy_base.h"
#include "game/hive/vureze_path_controller.h"
#include "game/level/collectible.h"
#include "game/player/player_controller.h"

#include <cmath>

TWK_COMPONENT(PlayableVureze) {
  t.single();
  t.field("motor", &PlayableVureze::motor)
      .field("speed", &PlayableVureze::speed)
      .field("attackTrigger", &PlayableVureze::attackTrigger)
      .field("body", &PlayableVureze::body)
      .field("shadow", &PlayableVureze::shadow)
      .field("gravitySourcePosition", &PlayableVureze::gravitySourcePosition)
      .field("gravityTransform", &PlayableVureze::gravityTransform)
      .field("pathController", &PlayableVureze::pathController)
      .field("honeySeaTeleporter", &PlayableVureze::honeySeaTeleporter)
      .field("honeySeaDamageTrigger", &PlayableVureze::honeySeaDamageTrigger)
      .field("cameraScript", &PlayableVureze::cameraScript)
      .field("attackSound", &PlayableVureze::attackSound)
      .field("dashSound", &PlayableVureze::dashSound);
  t.state("_activated", &PlayableVureze::_activated)
      .state("_dir", &PlayableVureze::_dir)
      .state("_isAttacking", &PlayableVureze::_isAttacking)
      .state("_canAttack", &PlayableVureze::_canAttack)
      .state("_isDashing", &PlayableVureze::_isDashing)
      .state("_isInvulnerable", &PlayableVureze::_isInvulnerable)
      .state("_yVelocity", &PlayableVureze::_yVelocity)
      .state("knockbackDir", &PlayableVureze::knockbackDir)
      .state("_useRoofGravity", &PlayableVureze::_useRoofGravity)
      .state("_lastGroundedPosition", &PlayableVureze::_lastGroundedPosition);
  t.method("Activate", &PlayableVureze::Activate)
      .method("SetRoofGravity", &PlayableVureze::SetRoofGravity)
      .method("Stop", &PlayableVureze::Stop)
      .method("EnableAttackTrigger", &PlayableVureze::EnableAttackTrigger)
      .method("Damage", &PlayableVureze::Damage)
      .method("FellInHole", &PlayableVureze::FellInHole)
      .method("DestroyVureze", &PlayableVureze::DestroyVureze);
}

using eng::Quat;
using eng::Vec2;
using eng::Vec3;

namespace {

constexpr float kTiny = 0.00001f;

// Normalizing a zero vector would divide by zero, so a direction shorter than kTiny becomes zero;
// callers can take that as "no direction".
Vec3 UnitOrZero(const Vec3& v) { return glm::dot(v, v) < kTiny * kTiny ? Vec3(0.0f) : glm::normalize(v); }

}  // namespace

void PlayableVureze::AwakeAfterSingleton() {
  if (!motor) motor = GetComponent<eng::CharacterMotor>();
}

void PlayableVureze::Init() {
  // Activate calls this again; a second pass would clear _activated and record a new heading.
  if (_isInit) return;
  _isInit = true;
  if (eng::CharacterMotor* m = motor.get()) m->setController(this);
  if (eng::Transform* model = Model()) _animator = model->object().GetComponent<eng::Animator>();
  _activated = false;
  _localRotation = transform().rotation();
  if (eng::Object* g = gravityTransform.get()) {
    // The companion's rotation is computed from this frame. As its child, the frame would be
    // turned by its own result.
    g->SetParent(nullptr);
    g->transform().setPosition(gravitySourcePosition);
  }
  if (eng::Object* a = attackTrigger.get()) a->SetActive(false);
  if (eng::Object* d = honeySeaDamageTrigger.get()) d->SetActive(false);
  // The companion waits switched off, which is why Activate runs Init before it switches the
  // object on.
  object().SetActive(false);
}

eng::Transform* PlayableVureze::Model() const { return transform().childCount() > 0 ? transform().GetChild(0) : nullptr; }

Quat PlayableVureze::GravityRotation() const {
  const eng::Object* g = gravityTransform.get();
  // Without a gravity object the frame is the world's, and movement works as on flat ground.
  return g ? g->transform().rotation() : eng::kQuatIdentity;
}

bool PlayableVureze::IsGrounded() const {
  const eng::CharacterMotor* m = motor.get();
  return m && m->IsStableOnGround();
}

void PlayableVureze::Activate() {
  Init();
  // The hive's checkpoint loader and the scene's phase trigger may both hand over.
  if (_activated) return;
  _activated = true;
  object().SetActive(true);
  if (VurezeCamera* cam = cameraScript.get()) cam->EnableCamera(true);
  if (PlayerController* player = PlayerController::instance.get()) {
    player->EnablePhysics(false);
    // The bear is parked 100 units above the companion; Damage brings it down again when the last
    // heart goes.
    player->SetPosition(transform().position() + Vec3(0, 100, 0));
  }
  if (HealthManager* health = HealthManager::instance.get()) {
    health->companionHearts = true;
    health->SetHealth(kHearts);
  }
  // Gives FellInHole a place to return to even before the first landing is recorded.
  _lastGroundedPosition = transform().position();
  if (VurezePathController* path = pathController.get()) path->Activate();
  if (eng::Object* t = honeySeaTeleporter.get()) t->SetActive(false);
  if (eng::Object* d = honeySeaDamageTrigger.get()) d->SetActive(true);
}

eng::Transform* PlayableVureze::GetHeadTransform() const { return transform().Find(kHeadPath); }

Vec3 PlayableVureze::GetBodyPos() const {
  const eng::Object* b = body.get();
  return b ? b->transform().position() : transform().position();
}

// A straight-line guess from the velocity last handed to the motor: at 4 units per second along x
// and a time of 0.5 it is 2 units further along x.
Vec3 PlayableVureze::GetPredictedPosition(float time) const { return GetBodyPos() + _currentVelocity * time; }

// ---- motor callbacks ---------------------------------------------------------------------------

void PlayableVureze::UpdateRotation(Quat& currentRotation, float deltaTime) {
  if (!_activated) return;
  eng::Object* g = gravityTransform.get();
  if (g && !_useRoofGravity) {
    // Up points towards the source, so the companion walks on the inside of a curve around it:
    // with the source at the origin and the companion at x = 50, up is -x. Exactly at the source n
    // is zero and the frame keeps its last rotation.
    const Vec3 n = UnitOrZero(gravitySourcePosition - transform().position());
    if (glm::dot(n, n) > 0) {
      const Vec3 forward = g->transform().forward();
      // Up becomes n; the old forward, made perpendicular to n, stays the frame's forward.
      g->transform().setRotation(eng::LookRotation(n, -forward) * eng::AngleAxis(90, eng::kVec3Right));
    }
  }
  const Vec2 move = TWKInput::moveInput();
  // Without stick input the heading stays as it was, so the companion does not turn when it stops.
  if (glm::dot(move, move) > 0.01f) {
    // Both components are negated, so the heading is opposite to _dir: movement along +z gives
    // half a turn.
    const float yaw = std::atan2(-_dir.x, -_dir.z) * eng::kRad2Deg;
    _localRotation = eng::RotateTowards(_localRotation, eng::Euler(0, yaw, 0), kTurnSpeed * deltaTime);
  }
  const Quat frame = GravityRotation();
  // The heading turns about the frame's own up and is then tilted with the frame; the other order
  // would turn it about the world's up.
  currentRotation = frame * _localRotation;
  if (VurezeCamera* cam = cameraScript.get()) cam->SetVurezeGravityRotation(frame);
}

void PlayableVureze::UpdateVelocity(Vec3& currentVelocity, float deltaTime) {
  if (!_activated) return;
  const bool grounded = IsGrounded();
  // A dash holds its height: fall speed is zeroed, not just paused, so the fall after it starts
  // from rest.
  if (grounded || _isDashing) _yVelocity = 0;
  else _yVelocity -= kGravity * deltaTime;

  // While a knockback is strong enough it replaces both steering and falling. _yVelocity still
  // builds up in the air and acts again once the push has faded.
  if (glm::dot(knockbackDir, knockbackDir) > kKnockbackThreshold) {
    _dir = knockbackDir;
    knockbackDir *= kKnockbackDecay;
  } else {
    const Vec2 move = TWKInput::moveInput();
    const float yaw = cameraScript ? cameraScript->_targetRot.x : 0.0f;
    // The stick is read relative to the camera: at yaw 90 with speed 5, pushing forward moves
    // along the frame's +x. A turn about y leaves the fall speed unchanged.
    _dir = eng::Euler(0, yaw, 0) * Vec3(move.x * speed, _yVelocity, move.y * speed);
  }
  currentVelocity = GravityRotation() * _dir;

  if (TWKInput::attack() && _canAttack) StartRoutine(AttackRoutine());
  // The dash takes its direction from _dir, so there has to be some movement; 0.1 is a squared
  // length, about 0.32 units per second.
  if (TWKInput::jump() && _canAttack && glm::dot(_dir, _dir) > 0.1f && grounded) StartRoutine(DashRoutine());
  // The companion takes every press, used or not.
  TWKInput::setAttack(false);
  TWKInput::setJump(false);
  _currentVelocity = currentVelocity;
}

void PlayableVureze::AfterCharacterUpdate(float /*deltaTime*/) {
  const bool grounded = IsGrounded();
  if (eng::Animator* a = _animator.get()) {
    // The animator gets the squared speed, 25 for a speed of 5, so thresholds in its transitions
    // must be squared too. In the air it gets 0, so falling does not count as running.
    a->SetFloat(SpeedAnimProperty, grounded ? glm::dot(_dir, _dir) : 0.0f);
    a->SetBool(GroundedAnimProperty, grounded);
  }
  if (grounded) _lastGroundedPosition = transform().position();
}

// ---- actions -----------------------------------------------------------------------------------

eng::Routine PlayableVureze::AttackRoutine() {
  // Stays false through the cooldown as well, which locks out the dash along with the next attack.
  _canAttack = false;
  EnableAttackTrigger(true);
  if (eng::Animator* a = _animator.get(); a && a->HasState(kAttackState)) a->Play(kAttackState, 0, 0);
  if (GameManager* gm = GameManager::instance.get()) gm->Create2DSound(attackSound, 90, 110, 1);
  co_await eng::WaitSeconds(kAttackTime);
  // The trigger goes off before the cooldown, so the companion can be hurt again while it cannot
  // yet strike.
  EnableAttackTrigger(false);
  co_await eng::WaitSeconds(kAttackCooldown);
  _canAttack = true;
}

eng::Routine PlayableVureze::DashRoutine() {
  _canAttack = false;
  _isDashing = true;
  if (eng::Animator* a = _animator.get(); a && a->HasState(kDashState)) a->CrossFade(kDashState, 0.1f);
  // The dash is an ordinary knockback along the current movement, so steering has no effect until
  // the push has decayed.
  KnockBack(_dir, kDashForce);
  if (GameManager* gm = GameManager::instance.get()) gm->Create2DSound(dashSound, 90, 110, 1);
  co_await eng::WaitSeconds(kDashTime);
  _isDashing = false;
  _canAttack = true;
}

void PlayableVureze::KnockBack(const Vec3& direction, float force) {
  // The direction is in the gravity frame and loses its vertical part: (3, 7, 4) with force 10
  // becomes (6, 0, 8). A purely vertical one gives no push. The result replaces a knockback still
  // running instead of adding to it.
  knockbackDir = UnitOrZero(Vec3(direction.x, 0, direction.z)) * force;
}

void PlayableVureze::KnockBackWorldSpace(const Vec3& direction, float force) {
  // UpdateVelocity applies the frame to knockbackDir later, so a world direction has to be taken
  // out of the frame first.
  KnockBack(glm::inverse(GravityRotation()) * direction, force);
}

void PlayableVureze::EnableAttackTrigger(bool enable) {
  _isAttacking = enable;
  if (eng::Object* a = attackTrigger.get()) a->SetActive(enable);
}

// ---- damage ------------------------------------------------------------------------------------

void PlayableVureze::Damage() {
  // An attack also shields: hits during the swing cost no heart.
  if (_isAttacking || _isInvulnerable) return;
  HealthManager* health = HealthManager::instance.get();
  if (health && health->GetHealth() <= 1) {
    // The last heart: the bear must stand where the companion was, with its physics on, before
    // the heart goes, because the death that follows works on the bear.
    if (PlayerController* player = PlayerController::instance.get()) {
      player->SetPosition(transform().position());
      player->EnablePhysics(true);
    }
    health->DecreaseHealth();
    DestroyVureze();
    // DamageRoutine must not start on an object that was just destroyed.
    return;
  }
  if (health) health->DecreaseHealth();
  StartRoutine(DamageRoutine());
}

eng::Routine PlayableVureze::DamageRoutine() {
  // Invulnerability lasts 1.9 s: 0.4 red, 0.15 plain, then five blinks of 0.15 with four gaps of
  // 0.15.
  _isInvulnerable = true;
  SetModelTint(true);
  co_await eng::WaitSeconds(0.4);
  SetModelTint(false);
  co_await eng::WaitSeconds(0.15);
  eng::Transform* model = Model();
  // Taken before the first blink sets the scale to zero, and put back after each one.
  const Vec3 scale = model ? model->localScale() : Vec3(1.0f);
  for (int i = 0; i < 5; ++i) {
    if (model) model->setLocalScale(Vec3(0.0f));
    co_await eng::WaitSeconds(0.15);
    if (model) model->setLocalScale(scale);
    // No gap follows the last blink, so invulnerability ends as the model reappears.
    if (i < 4) co_await eng::WaitSeconds(0.15);
  }
  _isInvulnerable = false;
}

void PlayableVureze::SetModelTint(bool hurt) {
  eng::Transform* model = Model();
  if (!model || model->childCount() == 0) return;
  auto* r = model->GetChild(0)->object().GetComponent<eng::MeshRenderer>();
  eng::MaterialRef m = r ? r->material() : nullptr;
  if (!m) return;
  // The greybox model is coloured by its material, so "untinted" is its own colour, not white.
  if (!modelColorRead_) {
    // Read once, before red is first written; a later read could store the hurt tint as the
    // model's own colour.
    modelColor_ = m->color();
    modelColorRead_ = true;
  }
  m->setColor(hurt ? eng::Color(1, 0, 0, 1) : modelColor_);
}

void PlayableVureze::FellInHole() {
  if (IsGrounded()) return;
  // The push points from the hole towards the last ground, carrying the companion on past the edge
  // it fell from. The return to that ground happens even when Damage refuses the hit.
  KnockBackWorldSpace(_lastGroundedPosition - transform().position(), kDashForce);
  if (eng::CharacterMotor* m = motor.get()) m->SetPosition(_lastGroundedPosition);
  Damage();
}

void PlayableVureze::DestroyVureze() {
  if (PlayerController* player = PlayerController::instance.get()) player->EnablePhysics(true);
  if (VurezePathController* path = pathController.get()) path->KillAllEnemiesOnPath();
  // This method can also be called by name, so it may come while DamageRoutine still has the model
  // red.
  SetModelTint(false);
  if (VurezeCamera* cam = cameraScript.get()) cam->EnableCamera(false);
  if (HealthManager* health = HealthManager::instance.get()) health->companionHearts = false;
  _activated = false;
  eng::World().Destroy(&object());
}

void PlayableVureze::Stop() {
  // Closes the motor callbacks and contact damage but keeps the companion; hearts, camera and path
  // enemies are left to DestroyVureze.
  _activated = false;
  if (PlayerController* player = PlayerController::instance.get()) player->object().SetActive(true);
}

// ---- frames ------------------------------------------------------------------------------------

void PlayableVureze::SetRoofGravity() {
  // From here UpdateRotation stops aligning the frame to the gravity source, so the rotation set
  // below stays: up is the world's down, and the companion walks on the ceiling.
  _useRoofGravity = true;
  if (eng::Object* g = gravityTransform.get()) g->transform().setRotation(eng::LookRotation(eng::kVec3Forward, Vec3(0, -1, 0)));
  if (VurezePathController* path = pathController.get()) path->EndPilarPhase();
}

void PlayableVureze::SetGravityRotation(const Quat& q) {
  if (eng::Object* g = gravityTransform.get()) g->transform().setRotation(q);
  // With the heading cleared the companion faces the new frame's forward. Unless roof gravity is
  // on, the next UpdateRotation tilts the frame to the source again and keeps that forward as far
  // as it can.
  _localRotation = eng::kQuatIdentity;
  if (VurezeCamera* cam = cameraScript.get()) cam->SetVurezeGravityRotation(q);
}

void PlayableVureze::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
  // Motor and transform get the same pose, so neither is left with the old one.
  if (eng::CharacterMotor* m = motor.get()) m->SetPositionAndRotation(position, rotation);
  transform().SetPositionAndRotation(position, rotation);
}

// ---- contacts and presentation -------------------------------------------------------------------

void PlayableVureze::OnTriggerEnter(eng::Collider& other) {
  eng::Object& o = other.object();
  // Touching an enemy matters here only during a swing, while coins and hearts are collected at
  // any time.
  if (o.CompareTag(tags::kEnemy) && _isAttacking) {
    if (EnemyBase* enemy = o.GetComponentInParent<EnemyBase>()) enemy->HitByPlayer(false);
  } else if (o.CompareTag(tags::kCoin) || o.CompareTag(tags::kHeart)) {
    if (Collectible* c = o.GetComponentInParent<Collectible>()) c->Collect();
  }
}

void PlayableVureze::OnTriggerStay(eng::Collider& other) {
  // Checked for as long as the contact lasts, so staying in a harmful area hurts again once
  // invulnerability or a swing ends.
  if (_isAttacking || _isInvulnerable || !_activated) return;
  eng::Object& o = other.object();
  if (o.CompareTag(tags::kDamage)) {
    Damage();
  } else if (o.name() == paths::kAttackTrigger) {
    Damage();
    // Pushes the companion away from the striking trigger; areas tagged as damage hurt without a
    // push.
    KnockBackWorldSpace(transform().position() - other.transform().position(), kHitKnockForce);
  }
}

void PlayableVureze::LateUpdate() { PlaceShadow(); }

void PlayableVureze::PlaceShadow() {
  eng::Object* s = shadow.get();
  if (!s) return;
  const eng::CharacterMotor* m = motor.get();
  const int layers = m ? m->stableGroundLayers : eng::kDefaultRaycastLayers;
  eng::RaycastHit hit;
  // The ray follows the companion's own down, so the shadow also lands on walls and ceilings.
  const Vec3 down = -transform().up();
  if (eng::Physics::Raycast(transform().position(), down, hit, kShadowRange, layers, eng::QueryTriggers::Ignore)) {
    // Lifted along the surface normal so that the shadow does not flicker inside the ground.
    s->transform().setPosition(hit.point + hit.normal * kShadowLift);
    s->transform().setRotation(eng::LookRotation(hit.normal, transform().forward()));
  } else {
    // With no ground in range the shadow rests one unit down in its parent's space instead of
    // staying at the last hit.
    s->transform().setLocalPosition(Vec3(0, -1, 0));
  }
}
