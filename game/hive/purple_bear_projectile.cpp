/*
 * Carries a projectile from its spawn point up to a set height and then along straight lines until
 * something ends it. Rise moves it first and calls ThrowProjectile, which sets _velocity; from
 * then on FixedUpdate does the moving. OnTriggerEnter sorts the contacts, and the two bounce-back
 * methods replace _velocity with a new aim. The endings go through DestroySelf, after which
 * OnDestroy tells the boss that a returnable ball is gone.
 */
#include "game/hive/purple_bear_projectile.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/hive/playable_vureze.h"
#include "game/hive/purple_bear_boss.h"

TWK_COMPONENT(PurpleBearProjectile) {
  t.field("minRandomSpeed", &PurpleBearProjectile::minRandomSpeed)
      .field("maxRandomSpeed", &PurpleBearProjectile::maxRandomSpeed)
      .field("thresholdHeight", &PurpleBearProjectile::thresholdHeight)
      .field("canBeThrownBack", &PurpleBearProjectile::canBeThrownBack)
      .field("spawnVFX", &PurpleBearProjectile::spawnVFX)
      .field("destroyVFX", &PurpleBearProjectile::destroyVFX);
  t.state("_velocity", &PurpleBearProjectile::_velocity).state("_hasBeenThrown", &PurpleBearProjectile::_hasBeenThrown);
  // Both bounce-backs pass "EnableCollider" to Invoke as text, so a rename has to change the name
  // in those places too.
  t.method("EnableCollider", &PurpleBearProjectile::EnableCollider)
      .method("ThrowProjectile", &PurpleBearProjectile::ThrowProjectile);
}

using eng::Vec3;

namespace {
Vec3 UnitOrZero(const Vec3& v) { return glm::dot(v, v) < 1e-10f ? Vec3(0.0f) : glm::normalize(v); }
}  // namespace

void PurpleBearProjectile::Awake() {
  _body = GetComponent<eng::Rigidbody>();
  _collider = GetComponent<eng::Collider>();
}

// Both routines start together, so the lifetime includes the rise.
void PurpleBearProjectile::Start() {
  _velocity = Vec3(0.0f);
  _rotationDirection = eng::Random::OnUnitSphere() * kSpin;
  if (!spawnVFX.empty()) eng::World().Instantiate(spawnVFX, transform().position(), eng::kQuatIdentity);
  StartRoutine(Rise());
  StartRoutine(Expire());
}

void PurpleBearProjectile::MoveTo(const Vec3& p) {
  if (eng::Rigidbody* b = _body.get()) b->MovePosition(p);
  else transform().setPosition(p);
}

eng::Routine PurpleBearProjectile::Rise() {
  // Just the height changes during the rise. Capping t at kRiseTime makes the last fraction
  // exactly 1, so the ball ends at thresholdHeight even after a long frame.
  const Vec3 from = transform().position();
  for (float t = 0; t < kRiseTime;) {
    co_await eng::NextFrame();
    t = std::min(kRiseTime, t + eng::Time::deltaTime());
    MoveTo(Vec3(from.x, eng::Lerp(from.y, thresholdHeight, t / kRiseTime), from.z));
  }
  // Aiming waits until now so that it uses the companion's movement at the end of the rise.
  ThrowProjectile();
}

eng::Routine PurpleBearProjectile::Expire() {
  co_await eng::WaitSeconds(kLifetime);
  DestroySelf();
}

void PurpleBearProjectile::ThrowProjectile() {
  PlayableVureze* companion = PlayableVureze::Instance();
  if (!companion || companion->object().destroying()) {
    DestroySelf();  // nothing left to throw at
    return;
  }
  // The aim is taken once and the ball does not steer afterwards, so a companion that changes
  // direction can avoid it.
  const Vec3 aim = companion->GetPredictedPosition(kAimAhead);
  _velocity = UnitOrZero(aim - transform().position()) * eng::Random::Range(minRandomSpeed, maxRandomSpeed);
  SetColliderEnabled(true);
  // Hands the movement to FixedUpdate. Setting this during the rise would have both moving the
  // ball.
  _hasBeenThrown = true;
}

void PurpleBearProjectile::FixedUpdate() {
  if (_hasBeenThrown) MoveTo(transform().position() + _velocity * eng::Time::fixedDeltaTime());
}

void PurpleBearProjectile::Update() {
  // Spins the first child and not the root, so the tumbling leaves the root's own rotation alone.
  if (transform().childCount() > 0) transform().GetChild(0)->Rotate(_rotationDirection * eng::Time::deltaTime());
}

void PurpleBearProjectile::SetColliderEnabled(bool enabled) {
  if (eng::Collider* c = _collider.get()) c->setEnabled(enabled);
}

void PurpleBearProjectile::EnableCollider() { SetColliderEnabled(true); }

// The first matching test wins. A projectile that cannot be thrown back skips the attack and boss
// tests, so swipes do not turn it and it passes the boss without effect. The companion is matched
// by its own object, so a collider on one of its children does not count as a hit.
void PurpleBearProjectile::OnTriggerEnter(eng::Collider& other) {
  // Notices of the step in which it was batted away come after its collider went off.
  if (destroyed_ || (_collider && !_collider->enabled())) return;
  eng::Object& o = other.object();
  PlayableVureze* companion = PlayableVureze::Instance();
  PurpleBearBoss* boss = PurpleBearBoss::Instance();
  if (canBeThrownBack && o.CompareTag(tags::kPlayerAttack)) {
    VurezeBounceBack();
  } else if (o.name() == kBossPlatform) {
    DestroySelf();
  } else if (companion && &o == &companion->object()) {
    companion->Damage();
    DestroySelf();
  } else if (canBeThrownBack && boss && &o == &boss->object()) {
    // The boss decides whether the ball is returned or destroyed.
    boss->HitByProjectile(this);
  }
}

void PurpleBearProjectile::VurezeBounceBack() {
  PurpleBearBoss* boss = PurpleBearBoss::Instance();
  if (!boss || boss->object().destroying()) {
    DestroySelf();
    return;
  }
  // A batted ball flies at the top speed, while the boss's returns draw a random one.
  _velocity = UnitOrZero(boss->GetPredictedPosition(kAimAhead) - transform().position()) * maxRandomSpeed;
  // The pause keeps the swipe that is still touching the ball from batting it again at once.
  SetColliderEnabled(false);
  Invoke("EnableCollider", kColliderPause);
}

void PurpleBearProjectile::PurpleBearBounceBack() {
  PlayableVureze* companion = PlayableVureze::Instance();
  if (!companion || companion->object().destroying()) {
    DestroySelf();
    return;
  }
  _velocity = UnitOrZero(companion->GetPredictedPosition(kAimAhead) - transform().position()) *
              eng::Random::Range(minRandomSpeed, maxRandomSpeed);
  // Without the pause, a renewed contact with the boss could use up its next bounce, or count as a
  // hit, before the ball has left.
  SetColliderEnabled(false);
  Invoke("EnableCollider", kColliderPause);
}

// Expiry, a contact and a failed aim can each call this, even close together. The flag lets the
// first call through, so the effect appears once, and OnTriggerEnter also reads it to ignore late
// contacts.
void PurpleBearProjectile::DestroySelf() {
  if (destroyed_) return;
  destroyed_ = true;
  if (!destroyVFX.empty()) eng::World().Instantiate(destroyVFX, transform().position(), transform().rotation());
  eng::World().Destroy(&object());
}

// Debris must not report: that would clear the boss's _hasThrownPurpleBall and allow a second
// purple ball while the first is still in play.
void PurpleBearProjectile::OnDestroy() {
  // The boss may be gone first (the end of the fight, a scene unload).
  if (!canBeThrownBack) return;
  if (PurpleBearBoss* boss = PurpleBearBoss::Instance(); boss && !boss->object().destroying()) boss->OnPurpleBallDestroyed();
}
