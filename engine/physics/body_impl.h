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

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  OverlapFilter filter;
};

}  // namespace eng
