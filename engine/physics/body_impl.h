#pragma once
// Rigidbody internals shared by the physics sources.
#include "engine/physics/physics.h"
#include "engine/physics/world.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace eng {

struct BodyMotionState : btMotionState {
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& t) const override { t = pose; }
  void setWorldTransform(const btTransform& t) override { pose = t; }
};

struct Rigidbody::Impl {
  btCompoundShape compound{true, 0};
  BodyMotionState motion;
  std::unique_ptr<btRigidBody> body;
  bool hasMovePos = false, hasMoveRot = false;
  Vec3 movePos{0.0f};
  Quat moveRot{1, 0, 0, 0};
  Vec3 writtenPos{0.0f};
  Quat writtenRot{1, 0, 0, 0};
  Vec3 velBefore{0.0f};
  // Settings last applied to Bullet, to notice direct field writes.
  float mass = -1, drag = -1, angularDrag = -1;
  bool useGravity = false, isKinematic = false;
  int constraints = -1;
  CollisionDetection ccd = CollisionDetection::Discrete;
  bool applied = false;
};

struct OverlapFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet preallocates (and touches) its contact and pair-algorithm pools when the world is made;
// its defaults (4096 of each, about 4.4 MB) are far beyond a scene's needs (the busiest shipped
// scene peaks at 36 contact manifolds over 50 pairs). A full pool falls back to the heap.
inline constexpr int kManifoldPoolSize = 256;   // contact manifolds preallocated; Bullet's default 4096
inline constexpr int kAlgorithmPoolSize = 256;  // pair algorithms preallocated; Bullet's default 4096

inline btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPoolSize;
  return info;
}

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  OverlapFilter filter;
};

}  // namespace eng
