/*
 * Moves characters by sweeping a capsule through the physics world, and the platforms they ride by
 * placing them directly, once per fixed step. MotorSystem steps the movers first, so a motor can
 * then follow the platform its previous probe found. After that the motor pushes itself out of
 * overlaps, probes for ground, asks its controller for rotation and velocity, and slides along
 * what it hits. The working pose lives in pos_ and rot_ until Place writes it to the transform and
 * the physics world.
 */
#include "engine/motor/motor.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_util.h"
#include "engine/physics/world.h"

#include <algorithm>

namespace eng {

namespace {

// Gap kept between the capsule and what it rests on or slides along.
constexpr float kSkin = 0.01f;

// v turned into the plane of `normal`, keeping its heading about `up` and its length.
Vec3 Reorient(const Vec3& v, const Vec3& normal, const Vec3& up) {
  // For v = (0, 0, 5) and a slope normal (0, 0.8, -0.6) the result is (0, 3, 4): it climbs, yet
  // the speed stays 5. Plain projection would cut it to 4.
  const float len = glm::length(v);
  if (len < 1e-7f) return Vec3(0.0f);
  const Vec3 right = glm::cross(v, up);
  if (glm::length(right) < 1e-6f) return ProjectOnPlane(v, normal);
  return SafeNormalize(glm::cross(normal, right)) * len;
}

MotorSystem* g_system = nullptr;

}  // namespace

// ---- CharacterMotor ----

CharacterMotor::CharacterMotor() = default;
CharacterMotor::~CharacterMotor() = default;

CapsuleCollider* CharacterMotor::capsule() const { return GetComponent<CapsuleCollider>(); }

void CharacterMotor::Awake() {
  pos_ = writtenPos_ = transform().position();
  rot_ = writtenRot_ = transform().rotation();
  if (CapsuleCollider* c = capsule(); c && !c->character()) {
    c->setCharacter(true);
    if (c->inWorld())
      if (auto* w = PhysicsWorld::Get()) w->RebuildCollider(*c);
  }
}

void CharacterMotor::OnEnable() {
  pos_ = writtenPos_ = transform().position();
  rot_ = writtenRot_ = transform().rotation();
  if (auto* s = MotorSystem::Get()) s->Register(*this);
}
void CharacterMotor::OnDisable() {
  if (auto* s = MotorSystem::Get()) s->Unregister(*this);
}
void CharacterMotor::OnDestroy() { OnDisable(); }

void CharacterMotor::ForceUnground(float time) {
  // Replaces any time left instead of adding to it. Zero only drops the current grounding, and the
  // next probe may find ground again.
  ungroundTime_ = std::max(0.0f, time);
  ground_.isStableOnGround = false;
}

void CharacterMotor::SetPosition(const Vec3& p) {
  pos_ = p;
  Place();
}
void CharacterMotor::SetRotation(const Quat& q) {
  rot_ = Normalize(q);
  Place();
}
void CharacterMotor::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  pos_ = p;
  rot_ = Normalize(q);
  Place();
}
// Only records the request; the next Step sweeps there, so walls can stop it. A second call before
// then replaces the first.
void CharacterMotor::MoveCharacter(const Vec3& p) {
  hasMoveTo_ = true;
  moveTo_ = p;
}

void CharacterMotor::Place() {
  transform().SetPositionAndRotation(pos_, rot_);
  // Read back instead of copied from pos_: Step compares with these exactly, and a value rounded
  // by the transform would look like an outside move.
  writtenPos_ = transform().position();
  writtenRot_ = transform().rotation();
  if (CapsuleCollider* c = capsule(); c && c->inWorld())
    if (auto* w = PhysicsWorld::Get()) w->PlaceCollider(*c, pos_, rot_);
}

bool CharacterMotor::Ready() {
  CapsuleCollider* c = capsule();
  if (!c || !c->isActiveAndEnabled() || !c->inWorld() || !PhysicsWorld::Get()) return false;
  if (!c->character()) Awake();
  if (c->radius != shapeR_ || c->height != shapeH_) {
    shapeR_ = c->radius;
    shapeH_ = c->height;
    const float r = std::max(0.01f, c->radius);
    // Bullet's capsule takes the length between the cap centres: radius 0.5 and height 2 give 1. A
    // height below the diameter gives a sphere.
    shape_ = std::make_unique<btCapsuleShape>(r, std::max(0.0f, c->height - 2 * r));
  }
  return true;
}

// Decides what the capsule can touch, for sweeps, overlaps and ledge rays alike. Step calls Ready
// first, so a world exists by then. The controller is asked last and can only refuse what passed
// the other tests.
bool CharacterMotor::Valid(Collider& c, bool) {
  if (c.isTrigger || !c.inWorld()) return false;
  if (&c.object() == &object() || c.object().IsChildOf(&object())) return false;  // its own colliders
  if (((collidableLayers >> c.object().layer()) & 1) == 0) return false;
  PhysicsWorld* w = PhysicsWorld::Get();
  if (!w->LayersCollide(object().layer(), c.object().layer())) return false;
  if (CapsuleCollider* own = capsule(); own && w->PairIgnored(*own, c)) return false;
  if (MotorController* ctrl = controller.get()) return ctrl->IsColliderValidForCollisions(c);
  return true;
}

bool CharacterMotor::SweepCapsule(const Vec3& from, const Vec3& dir, float dist, bool probing, ShapeHit& hit,
                                  bool startClear) {
  auto filter = [this, probing](Collider& c) { return Valid(c, probing); };
  return PhysicsWorld::Get()->SweepClosest(*shape_, from, rot_, dir, dist, filter, hit, startClear);
}

HitStabilityReport CharacterMotor::Evaluate(Collider& c, const Vec3& normal, const Vec3& point, const Vec3& at,
                                            bool probing) {
  HitStabilityReport r;
  const Vec3 up = characterUp();
  const bool standable = ((stableGroundLayers >> c.object().layer()) & 1) != 0;
  r.isStable = standable && Angle(normal, up) <= maxStableSlopeAngle + 1e-3f;
  if (!r.isStable && standable && probing) {
    // An edge under the capsule: look at the faces on either side of it.
    const Vec3 h = SafeNormalize(ProjectOnPlane(normal, up));  // from the edge toward the character
    if (h != Vec3(0.0f)) {
      auto filter = [this](Collider& x) { return Valid(x, true); };
      PhysicsWorld* w = PhysicsWorld::Get();
      RaycastHit rh;
      // Two short vertical rays, 0.02 to each side of the contact. The inner one falls on the side
      // away from the character, normally the ledge top, and only its slope affects isStable here.
      if (w->RayClosest(point - h * 0.02f + up * 0.05f, point - h * 0.02f - up * 0.05f, filter, rh)) {
        r.foundInnerNormal = true;
        r.innerNormal = rh.normal;
      }
      if (w->RayClosest(point + h * 0.02f + up * 0.05f, point + h * 0.02f - up * 0.05f, filter, rh)) {
        r.foundOuterNormal = true;
        r.outerNormal = rh.normal;
      }
      if (r.foundInnerNormal && Angle(r.innerNormal, up) <= maxStableSlopeAngle) {
        r.ledgeDetected = true;
        const float fromAxis = glm::length(ProjectOnPlane(point - at, up));
        // With a limit of 0.3, a contact 0.2 sideways from the capsule axis still carries the
        // character and one at 0.4 does not.
        r.isStable = fromAxis <= maxStableDistanceFromLedge;
      }
    }
  }
  if (MotorController* ctrl = controller.get()) ctrl->ProcessHitStabilityReport(c, normal, point, at, rot_, r);
  return r;
}

// Returns true only after a pass that pushed nothing, which lets ProbeGround treat its start as
// clear. False can still mean a free capsule, since the last push is not checked again.
bool CharacterMotor::Depenetrate() {
  PhysicsWorld* w = PhysicsWorld::Get();
  auto filter = [this](Collider& c) { return Valid(c, false); };
  for (int i = 0; i < maxDepenetrationIterations; ++i) {
    bool pushed = false;
    for (const ShapeHit& h : w->Overlap(*shape_, pos_, rot_, filter)) {
      if (h.distance <= 1e-4f) continue;
      pos_ += h.normal * (h.distance + kSkin * 0.5f);
      pushed = true;
      if (MotorController* ctrl = controller.get(); ctrl && h.collider) ctrl->OnDiscreteCollisionDetected(*h.collider);
    }
    if (!pushed) return true;
  }
  return false;
}

void CharacterMotor::ProbeGround(float dt, bool startClear) {
  lastGround_ = probed_;
  ground_ = GroundingReport{};
  // Copies the final report on each way out. probed_ thus keeps what the probe found even if
  // ForceUnground later clears ground_, and the next probe takes it as lastGround_.
  struct Keep {
    GroundingReport& from;
    GroundingReport& to;
    ~Keep() { to = from; }
  } keep{ground_, probed_};
  if (ungroundTime_ > 0) {
    // A time of 0.03 with steps of 0.02 skips two probes: the one that brings it to zero still
    // returns.
    ungroundTime_ = std::max(0.0f, ungroundTime_ - dt);
    mover_.reset();
    return;
  }
  const Vec3 up = characterUp();
  const bool wasStable = lastGround_.isStableOnGround;
  // After stable ground the probe reaches a full step down, so walking down stairs or over a crest
  // keeps contact instead of launching the character.
  const float probe = wasStable && groundSnapping ? std::max(maxStepHeight, groundProbeDistance) : groundProbeDistance;
  ShapeHit hit;
  if (!SweepCapsule(pos_, -up, probe + kSkin, true, hit, startClear)) {
    mover_.reset();
    return;
  }
  HitStabilityReport rep = Evaluate(*hit.collider, hit.normal, hit.point, pos_ - up * hit.distance, true);
  const bool near = hit.distance <= groundProbeDistance + kSkin * 2;
  if (!rep.isStable && !near) {
    mover_.reset();
    return;
  }
  ground_.foundAnyGround = true;
  ground_.isStableOnGround = rep.isStable;
  // On a ledge the contact normal belongs to the edge and tilts, so the face behind it gives the
  // slope to walk on.
  ground_.groundNormal = rep.isStable && rep.ledgeDetected ? rep.innerNormal : hit.normal;
  ground_.groundPoint = hit.point;
  ground_.groundCollider = hit.collider;
  // Restores the skin gap both ways: a distance of 0.04 lowers the capsule by 0.03, and 0.004
  // raises it by 0.006.
  if (rep.isStable) pos_ -= up * (hit.distance - kSkin);  // snap to the ground
  mover_.reset();
  if (rep.isStable)
    if (Rigidbody* rb = hit.collider->attachedRigidbody())
      if (auto* m = rb->GetComponent<PhysicsMover>(); m && m->isActiveAndEnabled()) mover_ = m;
  if (MotorController* ctrl = controller.get()) ctrl->OnGroundHit(*hit.collider, ground_.groundNormal, hit.point, rep);
}

void CharacterMotor::Carry() {
  PhysicsMover* m = mover_.get();
  // mover_ comes from the previous step's probe, so this has to run before ProbeGround replaces
  // it.
  if (!m || MustUnground() || !ground_.isStableOnGround || !m->movedThisStep()) return;
  const Quat dq = Normalize(m->rotation() * Inverse(m->previousRotation()));
  // Turns the rider's offset with the platform, then adds the new origin: a platform going from
  // (0, 0, 0) to (1, 0, 0) with +90 yaw takes a rider from (0, 0, 2) to (3, 0, 0).
  pos_ = m->position() + dq * (pos_ - m->previousPosition());
  // Only the turn about the character's up carries over to its rotation.
  const Vec3 up = characterUp();
  const Vec3 axis(dq.x, dq.y, dq.z);
  const Vec3 twistAxis = up * glm::dot(axis, up);
  Quat twist(dq.w, twistAxis.x, twistAxis.y, twistAxis.z);
  if (glm::length(Vec4(twist.w, twist.x, twist.y, twist.z)) > 1e-6f) rot_ = Normalize(Normalize(twist) * rot_);
}

// Tries a step as three sweeps: up as far as the ceiling allows, forward, then down onto the
// landing. pos_ and displacement change only on success, so Move can go on sliding after a
// refusal.
bool CharacterMotor::TryStep(const Vec3& /*wallNormal*/, Vec3& displacement) {
  const Vec3 up = characterUp();
  const Vec3 lateral = ProjectOnPlane(displacement, up);
  const Vec3 fwd = SafeNormalize(lateral);
  if (fwd == Vec3(0.0f)) return false;
  const float fwdDist = std::max(glm::length(lateral), 0.05f);
  ShapeHit h;
  float upDist = maxStepHeight + kSkin * 2;
  if (SweepCapsule(pos_, up, upDist + kSkin, false, h)) upDist = std::max(0.0f, h.distance - kSkin);
  if (upDist < 0.01f) return false;
  const Vec3 p1 = pos_ + up * upDist;
  if (SweepCapsule(p1, fwd, fwdDist + kSkin, false, h)) return false;
  const Vec3 p2 = p1 + fwd * fwdDist;
  if (!SweepCapsule(p2, -up, upDist + kSkin * 3, true, h)) return false;
  const Vec3 landing = p2 - up * (h.distance - kSkin);
  HitStabilityReport rep = Evaluate(*h.collider, h.normal, h.point, landing, true);
  const float rise = glm::dot(landing - pos_, up);
  if (!rep.isStable || rise < -kSkin || rise > maxStepHeight + kSkin * 2) return false;
  pos_ = landing;
  // fwdDist is at least the lateral length, so this comes to zero and Move ends on its next pass.
  displacement = fwd * std::max(0.0f, glm::length(lateral) - fwdDist);
  return true;
}

// Slides the capsule along what it hits, clipping the velocity, if given, together with the
// displacement. The grounded flag turns on stepping and slope following. Displacement left when
// the iterations run out is dropped.
void CharacterMotor::Move(Vec3 disp, Vec3* velocity, bool grounded) {
  const Vec3 up = characterUp();
  const float half = std::max(shapeH_ * 0.5f, shapeR_);
  std::vector<Vec3> planes;
  for (int it = 0; it < maxMovementIterations; ++it) {
    const float dist = glm::length(disp);
    if (dist < 1e-6f) break;
    const Vec3 dir = disp / dist;
    ShapeHit hit;
    if (!SweepCapsule(pos_, dir, dist + kSkin, false, hit)) {
      pos_ += disp;
      break;
    }
    // Backs off along dir far enough to leave kSkin measured along the normal: 0.01 head-on, 0.02
    // at 60 degrees. The 0.05 floor caps this at 0.2 for grazing hits.
    const float cosA = std::max(0.05f, -glm::dot(dir, hit.normal));
    const float travel = Clamp(hit.distance - kSkin / cosA, 0.0f, dist);
    pos_ += dir * travel;
    disp = dir * (dist - travel);
    HitStabilityReport rep = Evaluate(*hit.collider, hit.normal, hit.point, pos_, false);
    if (MotorController* ctrl = controller.get()) ctrl->OnMovementHit(*hit.collider, hit.normal, hit.point, rep);
    if (grounded && !rep.isStable && maxStepHeight > 0) {
      const float hitHeight = glm::dot(hit.point - (pos_ - up * half), up);
      if (hitHeight <= maxStepHeight + kSkin * 2 && TryStep(hit.normal, disp)) continue;
    }
    Vec3 n = hit.normal;
    if (grounded && !rep.isStable) {
      // Unstable surfaces are walls while on the ground: no climbing them.
      const Vec3 flat = SafeNormalize(ProjectOnPlane(n, up));
      if (flat != Vec3(0.0f)) n = flat;
    }
    if (grounded && rep.isStable) {
      disp = Reorient(disp, n, up);
      if (velocity) *velocity = Reorient(*velocity, n, up);
    } else {
      if (glm::dot(disp, n) < 0) disp = ProjectOnPlane(disp, n);
      if (velocity && glm::dot(*velocity, n) < 0) *velocity = ProjectOnPlane(*velocity, n);
    }
    for (const Vec3& p : planes) {
      if (glm::dot(disp, p) >= -1e-6f) continue;
      // Sliding off one plane into an earlier one would go back and forth, so only motion along
      // their shared line remains. Parallel planes have no such line and give zero.
      const Vec3 crease = SafeNormalize(glm::cross(p, n));
      disp = crease * glm::dot(disp, crease);
      if (velocity) *velocity = crease * glm::dot(*velocity, crease);
    }
    if (planes.size() >= 2) break;
    planes.push_back(n);
  }
}

void CharacterMotor::Step(float dt) {
  if (!Ready()) return;
  if (transform().position() != writtenPos_) pos_ = transform().position();
  if (transform().rotation() != writtenRot_) rot_ = transform().rotation();
  MotorController* ctrl = controller.get();
  static MotorController none;
  if (!ctrl) ctrl = &none;

  ctrl->BeforeCharacterUpdate(dt);
  if (hasMoveTo_) {
    // Cleared first, so each request serves one step. The move passes no velocity and is not
    // grounded: it slides but does not climb steps.
    hasMoveTo_ = false;
    Move(moveTo_ - pos_, nullptr, false);
  }
  Carry();
  // The last push-out pass found the capsule clear where it stands: the probe from there need not
  // ask again what it starts inside.
  const bool clear = Depenetrate();
  ProbeGround(dt, clear);
  // Fetched again, since a callback may have removed or swapped the controller.
  ctrl = controller.get() ? controller.get() : &none;
  ctrl->PostGroundingUpdate(dt);
  ctrl->UpdateRotation(rot_, dt);
  rot_ = Normalize(rot_);
  Vec3 v = velocity_;
  ctrl->UpdateVelocity(v, dt);
  // Read after the callbacks, so a ForceUnground made in them, as for a jump, takes effect in this
  // step.
  const bool grounded = ground_.isStableOnGround && !MustUnground();
  const Vec3 up = characterUp();
  if (grounded) {
    // Horizontal velocity follows the slope stood on.
    const float vUp = glm::dot(v, up);
    // Downward speed is dropped and upward speed kept: on flat ground (0, -3, 5) becomes (0, 0,
    // 5), while (0, 2, 5) stays as it is.
    v = Reorient(v - up * vUp, ground_.groundNormal, up) + (vUp > 0 ? up * vUp : Vec3(0.0f));
  }
  Move(v * dt, &v, grounded);
  velocity_ = v;
  Place();
  ctrl = controller.get() ? controller.get() : &none;
  ctrl->AfterCharacterUpdate(dt);
}

// ---- PhysicsMover ----

void PhysicsMover::OnEnable() {
  pos_ = prevPos_ = transform().position();
  rot_ = prevRot_ = transform().rotation();
  if (auto* s = MotorSystem::Get()) s->Register(*this);
}
void PhysicsMover::OnDisable() {
  if (auto* s = MotorSystem::Get()) s->Unregister(*this);
}
void PhysicsMover::OnDestroy() { OnDisable(); }

// A teleport: old and new pose are set alike, so the jump does not count as motion that carries
// riders.
void PhysicsMover::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  pos_ = prevPos_ = p;
  rot_ = prevRot_ = Normalize(q);
  transform().SetPositionAndRotation(p, rot_);
  if (auto* rb = GetComponent<Rigidbody>())
    if (auto* w = PhysicsWorld::Get()) w->PlaceBody(*rb, p, rot_);
}

void PhysicsMover::Step(float dt) {
  Rigidbody* rb = GetComponent<Rigidbody>();
  prevPos_ = transform().position();
  prevRot_ = transform().rotation();
  Vec3 p = prevPos_;
  Quat q = prevRot_;
  if (MoverController* c = controller.get()) c->UpdateMovement(p, q, dt);
  pos_ = p;
  rot_ = Normalize(q);
  moved_ = pos_ != prevPos_ || rot_ != prevRot_;
  velocity_ = dt > 0 ? (pos_ - prevPos_) / dt : Vec3(0.0f);
  transform().SetPositionAndRotation(pos_, rot_);
  if (rb)
    if (auto* w = PhysicsWorld::Get()) w->PlaceBody(*rb, pos_, rot_);
}

// ---- MotorSystem ----

MotorSystem* MotorSystem::Get() {
  return Runtime::Exists() ? Runtime::Get().module<MotorSystem>() : nullptr;
}

void MotorSystem::Register(CharacterMotor& m) {
  // One set serves motors and movers and filters repeats; the vector keeps the order of
  // registration, which is the step order.
  if (registered_.insert(&m).second) motors_.push_back(&m);
}
void MotorSystem::Unregister(CharacterMotor& m) {
  if (registered_.erase(&m)) motors_.erase(std::remove(motors_.begin(), motors_.end(), &m), motors_.end());
}
bool MotorSystem::IsRegistered(const CharacterMotor& m) const { return registered_.count(&m) != 0; }
void MotorSystem::Register(PhysicsMover& m) {
  if (registered_.insert(&m).second) movers_.push_back(&m);
}
void MotorSystem::Unregister(PhysicsMover& m) {
  if (registered_.erase(&m)) movers_.erase(std::remove(movers_.begin(), movers_.end(), &m), movers_.end());
}
bool MotorSystem::IsRegistered(const PhysicsMover& m) const { return registered_.count(&m) != 0; }

void MotorSystem::FixedBegin() {
  g_system = this;
  const float dt = Time::fixedDeltaTime();
  // Each loop takes its own copy: a mover registered by a callback waits for the next call, but a
  // motor registered while movers step still runs in this one.
  std::vector<Handle<PhysicsMover>> movers(movers_.begin(), movers_.end());
  for (auto& m : movers)
    if (m && IsRegistered(*m) && m->isActiveAndEnabled()) m->Step(dt);
  // Callbacks may register or unregister motors: work on a copy, checking each before its step.
  std::vector<Handle<CharacterMotor>> motors(motors_.begin(), motors_.end());
  for (auto& m : motors)
    if (m && IsRegistered(*m) && m->isActiveAndEnabled()) m->Step(dt);
}

TWK_MODULE(MotorSystem);

TWK_COMPONENT(CharacterMotor) {
  t.field("maxStableSlopeAngle", &CharacterMotor::maxStableSlopeAngle);
  t.field("stableGroundLayers", &CharacterMotor::stableGroundLayers);
  t.field("collidableLayers", &CharacterMotor::collidableLayers);
  t.field("maxStepHeight", &CharacterMotor::maxStepHeight);
  t.field("maxStableDistanceFromLedge", &CharacterMotor::maxStableDistanceFromLedge);
  t.field("groundSnapping", &CharacterMotor::groundSnapping);
  t.field("groundProbeDistance", &CharacterMotor::groundProbeDistance);
  t.field("maxMovementIterations", &CharacterMotor::maxMovementIterations);
  t.field("maxDepenetrationIterations", &CharacterMotor::maxDepenetrationIterations);
}
TWK_COMPONENT(PhysicsMover) {}

}  // namespace eng
