#pragma once
// The 3D physics module: owns the Bullet world, keeps it in step with the scene and delivers
// trigger and collision notices after each simulation step. Reached with
// Runtime::Get().module<PhysicsWorld>(); game code uses the Physics facade.
#include "engine/core/module.h"
#include "engine/physics/physics.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class btDiscreteDynamicsWorld;
class btConvexShape;
class btCollisionShape;

namespace eng {

class Runtime;

// One hit of a sweep or an overlap, for engine code (the motor).
struct ShapeHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};    // out of the hit collider, toward the swept shape
  float distance = 0;   // sweeps: travel until contact; overlaps: penetration depth (> 0)
};

class PhysicsWorld final : public Module {
 public:
  explicit PhysicsWorld(Runtime& rt);
  ~PhysicsWorld() override;
  static PhysicsWorld* Get();  // null without a runtime or module

  int order() const override { return -20; }
  const char* name() const override { return "physics"; }
  void FixedBegin() override;
  void FixedSimulate() override;
  void SceneUnloading() override;

  Vec3 gravity() const { return gravity_; }
  void setGravity(const Vec3& g);

  // Layer matrix and pair ignores.
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const;
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
  bool PairIgnored(const Collider& a, const Collider& b) const;
  // Whether two colliders may touch (both in the world, layers, ignores, not the same body).
  bool ShouldCollide(const Collider& a, const Collider& b) const;

  void SyncTransforms();
  // The 3D simulation alone (the notices follow in DeliverNotices).
  void Simulate(float dt);
  void DeliverNotices();

  // ---- queries (filter: which colliders count) ----
  using Filter = std::function<bool(Collider&)>;
  // Sweeps and overlaps of spheres and capsules skip, before the narrow phase, boxes they cannot
  // reach (or not before their closest hit so far); off, every candidate goes to the narrow phase.
  // The results are the same either way (tests compare them).
  bool skipUnreachableBoxes = true;
  static Filter MakeFilter(int layerMask, QueryTriggers triggers, IgnoreSet ignore);
  bool RayClosest(const Vec3& from, const Vec3& to, const Filter& f, RaycastHit& hit) const;
  std::vector<RaycastHit> RayAll(const Vec3& from, const Vec3& to, const Filter& f) const;
  // Sweeps a convex shape from `from` along unit `dir` for `dist`; colliders the shape overlaps at
  // the start are skipped. `startClear`: the caller has just found, with Overlap and the same
  // filter, that the shape overlaps nothing deeper than 1e-4 at `from` and `rot`, so that test is
  // not made again.
  bool SweepClosest(const btConvexShape& shape, const Vec3& from, const Quat& rot, const Vec3& dir, float dist,
                    const Filter& f, ShapeHit& hit, bool startClear = false) const;
  std::vector<ShapeHit> Overlap(const btCollisionShape& shape, const Vec3& pos, const Quat& rot, const Filter& f) const;

  // Moves a collider's own collision object now (character motors).
  void PlaceCollider(Collider& c, const Vec3& pos, const Quat& rot);
  // Moves a kinematic body now (movers).
  void PlaceBody(Rigidbody& b, const Vec3& pos, const Quat& rot);

  // ---- registration (components) ----
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void AddJoint(SpringJoint& j);
  void RemoveJoint(SpringJoint& j);
  void RebuildBody(Rigidbody& b);
  void RebuildCollider(Collider& c);

  btDiscreteDynamicsWorld& bt() const;
  // The collider behind a Bullet object and compound child index (-1: none).
  Collider* Resolve(const btCollisionObject* o, int child) const;
  // The colliders of a body's Bullet object, in child order; null for any other object.
  const std::vector<Collider*>* BodyColliders(const btCollisionObject* o) const;
  std::uint64_t stepCount() const { return steps_; }

 private:
  struct Impl;
  struct PairState {
    Handle<Collider> a, b;
    bool trigger = false;
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // instance ids, lower first
  struct TouchPoint;
  void AttachCollider(Collider& c);
  void DetachCollider(Collider& c);
  void SyncCollider(Collider& c);
  void SyncBody(Rigidbody& b);
  void DropPairs(const Collider& c);
  void CleanPairs(btCollisionObject* o);
  void CleanAllPairs();

  Runtime& rt_;
  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<std::uint32_t, 32> layerMatrix_{};
  std::set<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs_;
  std::vector<Collider*> colliders_;  // in the world, in order of addition
  std::vector<Rigidbody*> bodies_;
  std::vector<SpringJoint*> joints_;
  std::vector<std::pair<PairKey, PairState>> pairs_;  // touching last step, by key
  // Buffers of the per-step walks and notices, kept so that a step allocates only while they grow.
  std::vector<std::pair<PairKey, PairState>> nextPairs_;
  std::vector<TouchPoint> touchPoints_;
  std::vector<Handle<Component>> deliverList_;
  std::vector<Rigidbody*> bodyWalk_;
  std::vector<Collider*> colliderWalk_;
  std::uint64_t steps_ = 0;
  bool delivering_ = false;
};

}  // namespace eng
