#pragma once
// The kinematic capsule character motor, its controller callbacks, moving-platform movers and the
// motor system that steps them in every physics step before any game component.
// See docs/physics.md ("Character motor") for the step order.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/module.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/physics/world.h"

#include <memory>
#include <unordered_set>
#include <vector>

class btCapsuleShape;

namespace eng {

class Runtime;
class CharacterMotor;
class PhysicsMover;

// What the motor decided about one hit; the controller may change `isStable`.
struct HitStabilityReport {
  bool isStable = false;
  bool foundInnerNormal = false;  // surface on the obstacle's side of an edge
  Vec3 innerNormal{0.0f};
  bool foundOuterNormal = false;  // surface on the far side of an edge
  Vec3 outerNormal{0.0f};
  bool ledgeDetected = false;
  bool validStepDetected = false;
};

struct GroundingReport {
  bool foundAnyGround = false;
  bool isStableOnGround = false;
  Vec3 groundNormal{0.0f};
  Vec3 groundPoint{0.0f};
  Handle<Collider> groundCollider;
};

// Callbacks the motor calls in its step, in this order (see docs/physics.md). All default to
// doing nothing (IsColliderValidForCollisions: true).
class MotorController {
 public:
  virtual ~MotorController() = default;
  virtual void BeforeCharacterUpdate(float /*deltaTime*/) {}
  virtual void PostGroundingUpdate(float /*deltaTime*/) {}
  virtual void UpdateRotation(Quat& /*currentRotation*/, float /*deltaTime*/) {}
  // currentVelocity holds last step's velocity after obstructions took their part.
  virtual void UpdateVelocity(Vec3& /*currentVelocity*/, float /*deltaTime*/) {}
  virtual void AfterCharacterUpdate(float /*deltaTime*/) {}
  virtual bool IsColliderValidForCollisions(Collider& /*c*/) { return true; }
  virtual void OnGroundHit(Collider& /*c*/, const Vec3& /*normal*/, const Vec3& /*point*/,
                           HitStabilityReport& /*report*/) {}
  virtual void OnMovementHit(Collider& /*c*/, const Vec3& /*normal*/, const Vec3& /*point*/,
                             HitStabilityReport& /*report*/) {}
  virtual void ProcessHitStabilityReport(Collider& /*c*/, const Vec3& /*normal*/, const Vec3& /*point*/,
                                         const Vec3& /*atPosition*/, const Quat& /*atRotation*/,
                                         HitStabilityReport& /*report*/) {}
  virtual void OnDiscreteCollisionDetected(Collider& /*c*/) {}
};

// Supplies a mover's goal pose for the end of each physics step.
class MoverController {
 public:
  virtual ~MoverController() = default;
  virtual void UpdateMovement(Vec3& goalPosition, Quat& goalRotation, float deltaTime) = 0;
};

// A capsule moved by its controller's velocity with collide-and-slide. The capsule comes from the
// CapsuleCollider on the same object (radius, height; its centre is the object's position; it
// lies along the character's up, the rotation's +y). Registered with the motor system while
// enabled.
class CharacterMotor final : public Component {
 public:
  CharacterMotor();
  ~CharacterMotor() override;
  // ---- settings ----
  float maxStableSlopeAngle = 60.0f;          // degrees between ground normal and up; steeper is a wall
  int stableGroundLayers = kAllLayers;        // layer mask of surfaces that can be stood on
  int collidableLayers = kAllLayers;          // layer mask of surfaces that block the capsule
  float maxStepHeight = 0.3f;                 // units; steps up to this are climbed on stable ground
  float maxStableDistanceFromLedge = 0.5f;    // units from the capsule axis to an edge still stood on
  bool groundSnapping = true;                 // keep to stable ground going down slopes and steps
  float groundProbeDistance = 0.05f;          // units probed below the capsule while in the air
  int maxMovementIterations = 5;              // collide-and-slide passes per step
  int maxDepenetrationIterations = 3;         // push-out passes per step

  Handle<MotorController> controller;
  void setController(MotorController* c) { controller = Handle<MotorController>(c); }

  // ---- queries ----
  const GroundingReport& groundingStatus() const { return ground_; }
  const GroundingReport& lastGroundingStatus() const { return lastGround_; }
  bool IsStableOnGround() const { return ground_.isStableOnGround; }
  Vec3 transientPosition() const { return pos_; }
  Quat transientRotation() const { return rot_; }
  Vec3 characterUp() const { return rot_ * kVec3Up; }
  Vec3 characterForward() const { return rot_ * kVec3Forward; }
  // The velocity of the last step after obstructions took their part.
  Vec3 velocity() const { return velocity_; }
  // The mover carrying the character this step, or null.
  PhysicsMover* attachedMover() const { return mover_.get(); }
  CapsuleCollider* capsule() const;

  // ---- commands ----
  // No probing or snapping for `time` seconds; grounded reads false. A new call restarts the timer.
  void ForceUnground(float time = 0.1f);
  bool MustUnground() const { return ungroundTime_ > 0; }
  // Immediate; the transform follows.
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  // Moves toward p within the next step, solving collisions.
  void MoveCharacter(const Vec3& p);
  void SetVelocity(const Vec3& v) { velocity_ = v; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- motor system ----
  void Step(float dt);

 private:
  struct Sweeper;
  bool Ready();
  bool Valid(Collider& c, bool probing);
  bool SweepCapsule(const Vec3& from, const Vec3& dir, float dist, bool probing, ShapeHit& hit,
                    bool startClear = false);
  HitStabilityReport Evaluate(Collider& c, const Vec3& normal, const Vec3& point, const Vec3& at, bool probing);
  bool Depenetrate();  // true: its last pass pushed nothing (the capsule is clear at pos_)
  void ProbeGround(float dt, bool startClear);
  void Move(Vec3 displacement, Vec3* velocity, bool grounded);
  bool TryStep(const Vec3& wallNormal, Vec3& displacement);
  void Carry();
  void Place();

  Vec3 pos_{0.0f};
  Quat rot_{1, 0, 0, 0};
  Vec3 velocity_{0.0f};
  GroundingReport ground_, lastGround_, probed_;  // probed_: this step's probe before any un-grounding
  float ungroundTime_ = 0;
  bool hasMoveTo_ = false;
  Vec3 moveTo_{0.0f};
  Handle<PhysicsMover> mover_;
  std::unique_ptr<btCapsuleShape> shape_;
  float shapeR_ = -1, shapeH_ = -1;
  Vec3 writtenPos_{0.0f};
  Quat writtenRot_{1, 0, 0, 0};
};

// A kinematic body (Rigidbody on the same object) moved to its controller's goal pose in each
// physics step; characters standing on it are carried and characters in its way pushed.
class PhysicsMover final : public Component {
 public:
  Handle<MoverController> controller;
  void setController(MoverController* c) { controller = Handle<MoverController>(c); }

  Vec3 velocity() const { return velocity_; }
  Vec3 previousPosition() const { return prevPos_; }
  Quat previousRotation() const { return prevRot_; }
  Vec3 position() const { return pos_; }
  Quat rotation() const { return rot_; }
  // Moves at once (no carrying, no push).
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Step(float dt);
  bool movedThisStep() const { return moved_; }

 private:
  Vec3 prevPos_{0.0f}, pos_{0.0f}, velocity_{0.0f};
  Quat prevRot_{1, 0, 0, 0}, rot_{1, 0, 0, 0};
  bool moved_ = false;
};

class MotorSystem final : public Module {
 public:
  explicit MotorSystem(Runtime&) {}
  static MotorSystem* Get();
  int order() const override { return -10; }  // after the physics world's sync
  const char* name() const override { return "motor"; }
  void FixedBegin() override;

  void Register(CharacterMotor& m);
  void Unregister(CharacterMotor& m);
  bool IsRegistered(const CharacterMotor& m) const;
  void Register(PhysicsMover& m);
  void Unregister(PhysicsMover& m);
  bool IsRegistered(const PhysicsMover& m) const;
  const std::vector<CharacterMotor*>& motors() const { return motors_; }

 private:
  std::vector<CharacterMotor*> motors_;
  std::vector<PhysicsMover*> movers_;
  // The same, for the membership test each step makes per motor and mover.
  std::unordered_set<const void*> registered_;
};

}  // namespace eng
