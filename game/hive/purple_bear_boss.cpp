/*
 * Moves the boss through its fight, with _currentState deciding which code drives it. Activate
 * starts the leaping routine, HitByProjectile turns a returned ball into a switch to walking, and
 * Update turns a fall while walking into either flight or the end. Leaping and flight are routines
 * that write the transform with the motor off, while walking leaves movement to the motor
 * callbacks. EnableCharacterController has to be called at each handover between the two.
 * _currentVelocity is shared by both ways of moving, because returned balls are aimed through
 * GetPredictedPosition.
 */
#include "game/hive/purple_bear_boss.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/render/components.h"
#include "game/cinematics/cutscene_animation_controller.h"
#include "game/core/fast_math.h"
#include "game/core/music_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_utils.h"
#include "game/hive/artifact_animation.h"
#include "game/hive/final_boss_bee_spawner.h"
#include "game/hive/playable_vureze.h"
#include "game/hive/purple_bear_projectile.h"
#include "game/ui/vureze_tips_ui.h"

#include <cmath>
#include <limits>

TWK_COMPONENT(PurpleBearBoss) {
  t.single();
  // Motor may be left empty here: Init then takes the one on the same object.
  t.field("motor", &PurpleBearBoss::motor)
      .field("walkSpeed", &PurpleBearBoss::walkSpeed)
      .field("dodgeSpeed", &PurpleBearBoss::dodgeSpeed)
      .field("dodgeSpeedCurve", &PurpleBearBoss::dodgeSpeedCurve)
      .field("debrisProjectile", &PurpleBearBoss::debrisProjectile)
      .field("purpleProjectile", &PurpleBearBoss::purpleProjectile)
      .field("corners", &PurpleBearBoss::corners)
      .field("beeSpawner", &PurpleBearBoss::beeSpawner)
      .field("endingCutscene", &PurpleBearBoss::endingCutscene)
      .field("body", &PurpleBearBoss::body)
      .field("artifact", &PurpleBearBoss::artifact);
  t.state("_currentState", &PurpleBearBoss::_currentState)
      .state("_currentPhase", &PurpleBearBoss::_currentPhase)
      .state("_hitCount", &PurpleBearBoss::_hitCount)
      .state("_projectileBounceCount", &PurpleBearBoss::_projectileBounceCount)
      .state("_hasThrownPurpleBall", &PurpleBearBoss::_hasThrownPurpleBall)
      .state("_isMotorEnabled", &PurpleBearBoss::_isMotorEnabled)
      .state("jumpCount", &PurpleBearBoss::jumpCount);
  t.method("Activate", &PurpleBearBoss::Activate)
      .method("SetWalking", &PurpleBearBoss::SetWalking)
      .method("EndBossFight", &PurpleBearBoss::EndBossFight)
      .method("HitByPlayerAttack", &PurpleBearBoss::HitByPlayerAttack);
}

using eng::Quat;
using eng::Vec3;

namespace {
// Compared as a square, so vectors shorter than 0.00001 count as zero. Normalizing a zero vector
// would divide by zero and spread NaN into positions and velocities.
constexpr float kTiny = 0.00001f;
Vec3 UnitOrZero(const Vec3& v) { return glm::dot(v, v) < kTiny * kTiny ? Vec3(0.0f) : glm::normalize(v); }
Vec3 Flat(const Vec3& v) { return {v.x, 0, v.z}; }
}  // namespace

// Height is ignored, so the boss stays level however far above or below its target is. A direction
// of (1, 0, 0) gives atan2(1, 0), a yaw of 90 degrees, and a zero direction gives yaw 0. The roll
// of 180 puts its feet on the roof.
Quat PurpleBearBoss::GetTargetRotation(const Vec3& direction) {
  const bool none = glm::dot(direction, direction) < kTiny * kTiny;
  const float yaw = none ? 0.0f : std::atan2(direction.x, direction.z) * eng::kRad2Deg;
  return eng::Euler(0, yaw, 180);
}

// Runs once, from whichever of Activate and Start comes first. The guard matters when Activate
// wins: a second pass from Start would switch the motor off and hide the artifact that Activate
// has just shown.
void PurpleBearBoss::Init() {
  if (isInit_) return;
  isInit_ = true;
  if (!motor) motor = GetComponent<eng::CharacterMotor>();
  if (eng::CharacterMotor* m = motor.get()) m->setController(this);
  if (transform().childCount() > 0) _animator = transform().GetChild(0)->object().GetComponent<eng::Animator>();
  EnableCharacterController(false);
  if (ArtifactAnimation* a = artifact.get()) a->object().SetActive(false);
}

void PurpleBearBoss::Start() {
  Init();
  // An arena switched on late may start the fight before this first frame.
  if (_currentState == FightState::Inactive) object().SetActive(false);
}

// Init goes first because it hides the artifact that is shown further down. JumpingRoutine then
// moves the state away from Inactive, which is what stops a later Start from switching the object
// off again.
void PurpleBearBoss::Activate() {
  Init();
  object().SetActive(true);
  if (PlayableVureze* v = PlayableVureze::Instance()) {
    _player = &v->object();
    _lookTarget = _player;
  }
  if (ArtifactAnimation* a = artifact.get()) a->object().SetActive(true);
  StartRoutine(JumpingRoutine());
}

eng::Object* PurpleBearBoss::Companion() const {
  // The companion's object may be gone (its death or the end of the fight) while a handle to it
  // is still held here.
  eng::Object* p = _player.get();
  return p && !p->destroying() ? p : nullptr;
}

// Without a corners object the boss's own position stands in, so distances from the centre come
// out as 0.
Vec3 PurpleBearBoss::Centre() const {
  const eng::Object* c = corners.get();
  return c ? c->transform().position() : transform().position();
}

// Both velocities are cleared on each switch, so no fall speed or aiming lead carries over from
// the previous stage. This also happens when there is no motor.
void PurpleBearBoss::EnableCharacterController(bool enable) {
  eng::CharacterMotor* m = motor.get();
  _isMotorEnabled = enable;
  _yVelocity = 0;
  _currentVelocity = Vec3(0.0f);
  if (!m) return;
  m->setEnabled(enable);  // the motor registers with the motor system while enabled
  // Leaps and flight moved the transform behind the motor's back, so it has to be given the
  // present pose or it would go on from an outdated one.
  if (enable) m->SetPositionAndRotation(transform().position(), transform().rotation());
}

bool PurpleBearBoss::IsDodging() const { return eng::Time::time() < _dodgeTime; }

// Extends the last velocity in a straight line: at 8 units/s along x, half a second ahead is 4
// units further along x. In the leaping stage the velocity stays zero, so a ball is aimed at where
// the boss is now.
Vec3 PurpleBearBoss::GetPredictedPosition(float time) const {
  const eng::Object* b = body.get();
  return (b ? b->transform().position() : transform().position()) + _currentVelocity * time;
}

// Takes x and z from a point ahead of the boss but the height from the arena's centre, so
// projectiles start at the same level whether it stands on the roof or circles below it. An empty
// template name spawns nothing.
eng::Object* PurpleBearBoss::SpawnProjectileFromGround(const std::string& templateName) {
  if (templateName.empty()) return nullptr;
  const Vec3 b = transform().position();
  const Vec3 f = transform().forward();
  const Vec3 at(b.x + kThrowAhead * f.x, Centre().y, b.z + kThrowAhead * f.z);
  return eng::World().Instantiate(templateName, at, eng::kQuatIdentity);
}

void PurpleBearBoss::PlayState(const char* state) {
  if (eng::Animator* a = _animator.get(); a && a->HasState(state)) a->Play(state, 0, 0);
}

// ---- stages ------------------------------------------------------------------------------------

eng::Routine PurpleBearBoss::JumpingRoutine() {
  // Set before the first wait, so that Start and Update see a running fight.
  _currentState = FightState::Jump;
  // With no bounces left, the first purple ball batted back in this stage strikes the boss instead
  // of being returned.
  _projectileBounceCount = 0;
  eng::Object* c = corners.get();
  const int cornerCount = c ? c->childCount() : 0;
  int corner = 0;
  jumpCount = 0;
  // Fewer than two corners leaves nowhere to leap to, and the test also keeps the modulo below
  // from dividing by zero. The companion is looked up again before each leap because it can die
  // during the waits.
  while (_currentState == FightState::Jump && Companion() && cornerCount >= 2) {
    // Steps on by a random offset of at least 1 and wraps round: from corner 3 of 4, an offset of
    // 2 gives (3 + 2) % 4 = corner 1.
    corner = (corner + eng::Random::Range(1, cornerCount)) % cornerCount;
    eng::Object* target = c->child(corner);
    const Vec3 start = transform().position();
    const Vec3 end = target->transform().position();
    _lookTarget = target;
    if (eng::Animator* a = _animator.get()) a->SetBool(JumpingAnimProperty, true);
    co_await eng::WaitSeconds(1);
    // The leap lasts one second. The clamp makes the last step land on exactly 1 even after a long
    // frame, and that step skips the wait so the landing follows in the same frame.
    for (float t = 0; t < 1;) {
      t = eng::Clamp01(t + eng::Time::deltaTime());
      // A straight line plus a sine bulge that is zero at both ends and 8 units at t = 0.5. It
      // points to -y, away from the roof, since gravity pulls toward +y here.
      transform().setPosition(start + (end - start) * t + Vec3(0, -kJumpArc, 0) * FastMath::Sin(eng::kPi * t));
      if (t < 1) co_await eng::NextFrame();
    }
    // Lands exactly on the corner, whatever small remainder the sine leaves at t = 1.
    transform().setPosition(end);
    if (eng::Animator* a = _animator.get()) a->SetBool(JumpingAnimProperty, false);
    _lookTarget = _player;
    co_await eng::WaitSeconds(0.5);
    ++jumpCount;
    // The first two landings throw nothing. Landings 3 and 4 throw debris and 5 throws a purple
    // ball (5 % 3 == 2), then 6 and 7 debris, 8 purple, and so on.
    if (jumpCount < 3) continue;
    const bool purple = jumpCount % 3 == 2;
    if (eng::Animator* a = _animator.get()) a->SetTrigger(ThrowAnimProperty);
    co_await eng::WaitSeconds(0.5);
    SpawnProjectileFromGround(purple ? purpleProjectile : debrisProjectile);
    co_await eng::WaitSeconds(purple ? 2.5 : 1.5);
    if (jumpCount == 5)
      if (VurezeTipsUI* tips = VurezeTipsUI::Instance()) tips->ShowTip(kTip);
  }
}

eng::Routine PurpleBearBoss::FlyingRoutine() {
  // Also keeps Update from counting the same fall again on the next frame, as it counts falls only
  // in the Walk state.
  _currentState = FightState::Fly;
  // The motor must be off before the transform is moved below.
  EnableCharacterController(false);
  _hasThrownPurpleBall = false;
  PlayState("Fly");
  if (eng::Animator* a = _animator.get()) {
    a->SetBool(WalkingAnimProperty, false);
    a->SetBool(FlyingAnimProperty, true);
  }
  const Vec3 c = Centre();
  transform().setPosition(c + Vec3(0, kFlyStartHeight, 0));
  if (FinalBossBeeSpawner* bees = beeSpawner.get()) {
    bees->SpawnBee(Vec3(0, 0, 5), kBeeDescent);
    bees->SpawnBee(Vec3(4, 0, -2.5f), kBeeDescent);
    bees->SpawnBee(Vec3(-4, 0, -2.5f), kBeeDescent);
  }
  float clock = 0;
  // The clock runs at half speed, so the move from 30 units on the +y side of the centre to 7 on
  // the -y side takes two seconds. At clock 0.5 the offset is (30 - 7) / 2 = 11.5.
  while (clock < 1) {
    clock += eng::Time::deltaTime() * 0.5f;
    transform().setPosition(eng::Lerp(c + Vec3(0, kFlyStartHeight, 0), c - Vec3(0, kFlyHeight, 0), eng::Clamp01(clock)));
    co_await eng::NextFrame();
  }
  // Restarted for the circling. With the radius at 0 the first target is the point where the
  // descent ended, so there is no jump. At 8 units/s the radius reaches its full 25 after about
  // 3.1 seconds.
  clock = 0;
  float radius = 0, nextThrow = kFirstFlyThrow;
  int throws = 0;
  while (_currentState == FightState::Fly) {
    const float dt = eng::Time::deltaTime();
    clock += dt;
    radius = std::min(kFlyRadius, radius + kFlyRadiusGrowth * dt);
    if (clock > nextThrow) {
      ++throws;
      // The third, sixth, ninth throw and so on may be purple, but not while an earlier purple
      // ball still exists. In that case debris is thrown and the next chance comes three throws
      // later.
      if (throws % 3 == 0 && !_hasThrownPurpleBall) {
        _hasThrownPurpleBall = true;
        // The hit that ended the leaping stage left _hitCount at 1, so the first purple ball here
        // strikes as soon as it is batted back. After that hit the count is 2, and the boss
        // returns the next ball twice before it can be struck.
        _projectileBounceCount = _hitCount < 2 ? 0 : 2;
        SpawnProjectileFromGround(purpleProjectile);
      } else {
        SpawnProjectileFromGround(debrisProjectile);
      }
      // The next throw follows after a random pause between 0.5 and 3 seconds.
      nextThrow = clock + static_cast<float>(eng::Random::Range(5, 30)) / 10.0f;
    }
    const Vec3 target = c - Vec3(0, kFlyHeight, 0) + FastMath::GetPointOnCircle(clock * 0.5f) * radius;
    // Has to be worked out before the transform is moved, as the difference would be zero
    // afterwards. Just the direction is real; the length is fixed at kFlySpeed for aiming.
    _currentVelocity = UnitOrZero(target - transform().position()) * kFlySpeed;
    transform().setPosition(target);
    co_await eng::NextFrame();
  }
}

// Clears the jumping and flying flags itself, because the routine that set them was stopped by
// HitByProjectile and cannot do it. The motor comes on in the boss's present pose, so if the hit
// came in mid-air it falls to the roof from there.
void PurpleBearBoss::SetWalking() {
  _lookTarget = _player;
  _currentState = FightState::Walk;
  if (eng::Animator* a = _animator.get()) {
    a->SetBool(WalkingAnimProperty, true);
    a->SetBool(JumpingAnimProperty, false);
    a->SetBool(FlyingAnimProperty, false);
    a->SetBool(GroundedAnimProperty, true);
  }
  EnableCharacterController(true);
}

// The state goes to Inactive first, so Update does nothing more if it still runs before the object
// is gone.
void PurpleBearBoss::EndBossFight() {
  _currentState = FightState::Inactive;
  StopAllRoutines();
  if (CutsceneAnimationController* ending = endingCutscene.get()) ending->PlayAnimation();
  if (PlayableVureze* v = PlayableVureze::Instance()) v->DestroyVureze();
  if (FinalBossBeeSpawner* bees = beeSpawner.get()) bees->KillAllBees();
  eng::World().Destroy(&object());
}

// ---- every frame -------------------------------------------------------------------------------

void PurpleBearBoss::Update() {
  if (_currentState == FightState::Inactive) return;
  // With the motor on, UpdateRotation does the turning instead. At 300 degrees/s a half turn takes
  // 0.6 seconds.
  if (!_isMotorEnabled)
    if (eng::Object* look = _lookTarget.get()) {
      const Quat goal = GetTargetRotation(look->transform().position() - transform().position());
      transform().setRotation(eng::RotateTowards(transform().rotation(), goal, kLookTurnSpeed * eng::Time::deltaTime()));
    }
  // Falling means rising here. The phase starts at 1, so the first fall makes it 2 and starts the
  // flight, and the second makes it 3 and ends the fight.
  if (_currentState == FightState::Walk && transform().position().y > kFallHeight) {
    ++_currentPhase;
    if (_currentPhase == 2) {
      StartRoutine(FlyingRoutine());
      if (MusicManager* music = MusicManager::Instance()) {
        music->StopAll();
        music->FadeInWithOffset(kPhase3Track2, kPhase3Track1);
      }
    } else {
      EndBossFight();
    }
  }
}

// ---- motor callbacks ---------------------------------------------------------------------------

void PurpleBearBoss::UpdateRotation(Quat& currentRotation, float deltaTime) {
  const eng::CharacterMotor* m = motor.get();
  const Vec3 direction = IsDodging() ? -_dodgeDir : (m ? m->velocity() : Vec3(0.0f));
  currentRotation = eng::RotateTowards(currentRotation, GetTargetRotation(direction), kWalkTurnSpeed * deltaTime);
}

// Treats the path as a ray from the boss through the companion, seen from above, and measures how
// near it passes to the centre. With the centre at the origin, the boss at x 12, z 0 and the
// companion at x 0, z 16, the unit direction is (-0.6, 0.8) and along is 7.2. The nearest point is
// (7.68, 5.76) and the result 92.16, or 9.6 squared. Infinity makes the caller's "passes too near"
// test fail.
float PurpleBearBoss::GetSqrDistanceFromPathToArenaCenter() const {
  eng::Object* p = Companion();
  if (!p) return std::numeric_limits<float>::infinity();
  const Vec3 b = transform().position();
  const Vec3 c = Centre();
  const eng::Vec2 u = eng::SafeNormalize(eng::Vec2(p->transform().position().x - b.x, p->transform().position().z - b.z));
  const float along = u.x * (c.x - b.x) + u.y * (c.z - b.z);
  if (along < 0) return std::numeric_limits<float>::infinity();  // the centre lies behind
  const eng::Vec2 nearest(b.x + u.x * along, b.z + u.y * along);
  const eng::Vec2 d(c.x - nearest.x, c.z - nearest.y);
  return glm::dot(d, d);
}

// Within 11 units of the centre the boss backs away from it. Between 11 and 16 it goes sideways if
// the straight path would cut into the inner circle and the companion is more than 10 units off.
// Otherwise it walks straight at the companion. In the example above, 92.16 is below 121 and the
// companion is 20 units away, so it moves along +z, toward the companion's side.
Vec3 PurpleBearBoss::WalkDirection() const {
  eng::Object* p = Companion();
  if (!p) return Vec3(0.0f);
  const Vec3 b = transform().position(), c = Centre(), pos = p->transform().position();
  const float dc = glm::length(c - b);
  Vec3 direction;
  if (dc < kInnerRadius) {
    direction = b - c;
  } else if (dc < kOuterRadius && GetSqrDistanceFromPathToArenaCenter() < kInnerRadius * kInnerRadius &&
             glm::length(pos - b) > kNearCompanion) {
    const Vec3 toCentre = c - b;
    // Round the opening on the companion's side.
    if (eng::SignedAngle(toCentre, pos - b, Vec3(0, -1, 0)) >= 0) direction = Vec3(-toCentre.z, 0, toCentre.x);
    else direction = Vec3(toCentre.z, 0, -toCentre.x);
  } else {
    direction = pos - b;
  }
  return UnitOrZero(direction) * walkSpeed;
}

void PurpleBearBoss::UpdateVelocity(Vec3& currentVelocity, float deltaTime) {
  if (!Companion()) {
    currentVelocity = Vec3(0.0f);
    return;
  }
  Vec3 velocity;
  if (IsDodging()) {
    // Elapsed part of the dodge: with 0.25 seconds left, x is 0.75. This equals a fraction because
    // kDodgeTime is 1; another duration would need a division here.
    const float x = eng::Clamp01(1 - (_dodgeTime - static_cast<float>(eng::Time::time())));
    const float factor = dodgeSpeedCurve.KeyCount() > 0 ? dodgeSpeedCurve.Evaluate(x) : 1.0f;
    velocity = UnitOrZero(_dodgeDir) * dodgeSpeed * factor;
  } else {
    velocity = WalkDirection();
  }
  const eng::CharacterMotor* m = motor.get();
  // Gravity adds to y because down is +y. Resetting on the ground makes a fall start from rest;
  // 0.4 seconds after leaving the roof the speed is 10 units/s.
  if (m && m->IsStableOnGround()) _yVelocity = 0;
  else _yVelocity += _gravity * deltaTime;
  // Replaces whatever height part the walking direction had, so gravity alone decides the vertical
  // motion.
  velocity.y = _yVelocity;
  currentVelocity = velocity;
  _currentVelocity = velocity;
}

void PurpleBearBoss::PostGroundingUpdate(float /*deltaTime*/) {
  const eng::CharacterMotor* m = motor.get();
  if (eng::Animator* a = _animator.get()) a->SetBool(GroundedAnimProperty, m && m->IsStableOnGround());
}

// ---- contacts ----------------------------------------------------------------------------------

void PurpleBearBoss::OnTriggerEnter(eng::Collider& other) {
  if (other.object().CompareTag(tags::kPlayerAttack)) {
    HitByPlayerAttack();
    return;
  }
  eng::Object* companion = Companion();
  const bool companionsOwn = companion && (&other.object() == companion || other.object().IsChildOf(companion));
  // Walking into the companion sets off the same dodge as an attack. "Attack" is played afterwards
  // so that it replaces the "Dodge" state just started, and it plays even when the dodge was
  // refused.
  if (_currentState == FightState::Walk && companionsOwn) {
    HitByPlayerAttack();
    PlayState("Attack");
  }
}

// Costs the boss no hit; the danger to it is being carried over the roof's edge. A dodge under way
// is not renewed, so repeated contacts cannot prolong it. With the companion at the origin and the
// boss at x 3, z 4, the direction is (0.6, 0, 0.8).
void PurpleBearBoss::HitByPlayerAttack() {
  if (_currentState != FightState::Walk || IsDodging()) return;
  eng::Object* p = Companion();
  if (!p) return;
  const Vec3 b = transform().position(), pos = p->transform().position();
  if (std::abs(pos.y - b.y) >= kDodgeLevel) return;
  _dodgeTime = static_cast<float>(eng::Time::time()) + kDodgeTime;
  _dodgeDir = UnitOrZero(Flat(b - pos));
  PlayState("Dodge");
}

void PurpleBearBoss::HitByProjectile(PurpleBearProjectile* projectile) {
  if (!projectile) return;
  // A remaining bounce is used up before anything counts as a hit.
  if (_projectileBounceCount > 0) {
    projectile->PurpleBearBounceBack();
    --_projectileBounceCount;
    PlayState("Bounce");
    return;
  }
  const int before = _hitCount++;
  // The hits that find the count at 0 and 2 end the leaping and flying stages. The one that finds
  // it at 1 falls in the first part of the flight, which goes on with just the red flash.
  if (before != 1) {
    StopAllRoutines();
    // The stopped leap may have left a corner as the look target.
    _lookTarget = _player;
    // The call comes a second later, when the boss may already be destroyed, so the lambda holds a
    // handle and tests it.
    eng::Handle<PurpleBearBoss> self(this);
    TWKUtils::Invoke(this, [self] { if (self) self->SetWalking(); }, 1);
  }
  projectile->DestroySelf();
  // Must come after StopAllRoutines, which would otherwise end the flash routine early and leave
  // the model red.
  Damage();
}

void PurpleBearBoss::Damage() {
  if (eng::Animator* a = _animator.get()) a->SetTrigger(DamageAnimProperty);
  StartRoutine(DamageRoutine());
}

eng::Routine PurpleBearBoss::DamageRoutine() {
  SetModelTint(true);
  co_await eng::WaitSeconds(0.4);
  SetModelTint(false);
}

void PurpleBearBoss::SetModelTint(bool hurt) {
  eng::Transform* model = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  if (!model || model->childCount() == 0) return;
  auto* r = model->GetChild(0)->object().GetComponent<eng::MeshRenderer>();
  eng::MaterialRef m = r ? r->material() : nullptr;
  if (!m) return;
  // The model's own colour is read once, before red is first written. Reading it again during a
  // flash would store red as the normal colour.
  if (!modelColorRead_) {
    modelColor_ = m->color();
    modelColorRead_ = true;
  }
  m->setColor(hurt ? eng::Color(1, 0, 0, 1) : modelColor_);
}
