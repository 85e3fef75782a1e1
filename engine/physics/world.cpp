/*
 * Keeps a Bullet dynamics world in step with the scene's colliders, rigidbodies and spring joints,
 * and turns its contacts into enter, stay and exit calls on components. A fixed step pushes scene
 * changes into Bullet, applies the joints, steps once, writes dynamic poses back and then reads
 * the manifolds for notices. A solid collider under a body becomes a child of that body's
 * compound, while a standalone collider or a trigger gets a collision object of its own. Bullet's
 * callbacks are plain functions, so they reach the filter rules through a global world pointer.
 * The last step's touching pairs are kept sorted by instance ids, which is how the next step tells
 * a new contact from a continuing one.
 */
#include "engine/physics/world.h"

#include "engine/core/borrowed.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/body_impl.h"
#include "engine/physics/bullet_util.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace eng {

namespace {

PhysicsWorld* g_world = nullptr;

// The tag says what the object's user pointer holds, a Collider for 1 and a Rigidbody for 2, so
// pointer and tag must be set together or the casts below go wrong.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

// AttachCollider stores the collider in its shape's user pointer. A shape without one gives null,
// and the callbacks then leave Bullet's own behaviour in place.
Collider* ShapeCollider(const btCollisionShape* s) {
  return s ? static_cast<Collider*>(s->getUserPointer()) : nullptr;
}

// 0: static, 1: kinematic (kinematic body, character, trigger carried by a body), 2: dynamic body.
int Kind(const btCollisionObject* o) {
  // The tag has to be tested before the cast to Collider below, because a body's user pointer is a
  // Rigidbody.
  if (o->getUserIndex() == kBodyTag) {
    auto* b = static_cast<const btRigidBody*>(o);
    return b->isKinematicObject() ? 1 : 2;
  }
  auto* c = static_cast<Collider*>(o->getUserPointer());
  if (!c) return 0;
  if (c->attachedRigidbody() || c->character()) return 1;
  return 0;
}

// Triggers never join a body's compound, so an object without contact response counts as a trigger
// only if it also carries the collider tag.
bool IsTriggerObject(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0 && o->getUserIndex() == kColliderTag;
}

const Rigidbody* OwnerBody(const btCollisionObject* o) {
  if (o->getUserIndex() == kBodyTag) return static_cast<const Rigidbody*>(o->getUserPointer());
  auto* c = static_cast<Collider*>(o->getUserPointer());
  return c ? c->attachedRigidbody() : nullptr;
}


// A pair that touched before it was filtered out still has its algorithm with the old contact
// points. Unless they are emptied, the solver and DeliverNotices would go on reading them.
void ClearPairManifolds(btBroadphasePair& pair) {
  if (!pair.m_algorithm) return;
  btManifoldArray arr;
  pair.m_algorithm->getAllContactManifolds(arr);
  for (int i = 0; i < arr.size(); ++i) arr[i]->clearManifold();
}

bool ObjectsMayTouch(const btCollisionObject* o0, const btCollisionObject* o1) {
  const int k0 = Kind(o0), k1 = Kind(o1);
  const bool t0 = IsTriggerObject(o0), t1 = IsTriggerObject(o1);
  if (k0 < 2 && k1 < 2 && !t0 && !t1) return false;  // nothing would move and nothing is reported
  // Objects of one collider (a standalone one, or a body holding a single shape) are filtered here;
  // compound children one by one in ChildPairCallback.
  auto single = [](const btCollisionObject* o) -> Collider* {
    if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer());
    if (o->getCollisionShape()->isCompound()) return nullptr;
    // A body whose shape is not the compound uses its lone convex collider's shape directly (see
    // RebuildBody), so child 0 is that collider.
    return g_world->Resolve(o, 0);
  };
  Collider* c0 = single(o0);
  Collider* c1 = single(o1);
  if (c0 && c1) return g_world->ShouldCollide(*c0, *c1);
  return true;  // compound children are filtered one by one
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Asked for each overlapping pair on each step, so a changed answer from the filter takes effect
  // without the pair having to leave the broad phase.
  if (!g_world || !ObjectsMayTouch(o0, o1)) {
    ClearPairManifolds(pair);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

// Filters one child against another inside compounds. Shapes that lead to no collider pass, so
// only pairs that can be identified are refused.
bool ChildPairCallback(const btCollisionShape* s0, const btCollisionShape* s1) {
  Collider* c0 = ShapeCollider(s0);
  Collider* c1 = ShapeCollider(s1);
  if (!c0 || !c1 || !g_world) return true;
  return g_world->ShouldCollide(*c0, *c1);
}

// Works from the child shapes in the wrappers, so each collider of a compound brings its own
// material. Bullet's default would combine the single friction and restitution values held by the
// two collision objects.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
  Collider* c0 = ShapeCollider(w0->getCollisionShape());
  Collider* c1 = ShapeCollider(w1->getCollisionShape());
  if (!c0 || !c1) return false;
  cp.m_combinedFriction = CombineMaterial(c0->material.friction, c0->material.frictionCombine, c1->material.friction,
                                          c1->material.frictionCombine);
  cp.m_combinedRestitution = CombineMaterial(c0->material.bounciness, c0->material.bounceCombine,
                                             c1->material.bounciness, c1->material.bounceCombine);
  return true;
}

// Gives the same key whichever way round the pair comes: ids 7 and 3 make (3, 7) in both orders.
std::pair<std::uint64_t, std::uint64_t> Key(const Collider& a, const Collider& b) {
  auto x = a.instanceId(), y = b.instanceId();
  return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

}  // namespace

// Decides whether a pair enters the pair cache at all. A refused pair is not offered again while
// its boxes keep overlapping, so only lasting facts are tested here; layers and ignored pairs can
// change and are left to ShouldCollide. Kinds 1 and 2 are treated alike, so a body switching
// between kinematic and dynamic does not make an earlier answer wrong.
bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  if (!o0 || !o1 || o0 == o1) return false;
  if (o0->getUserIndex() == 0 || o1->getUserIndex() == 0) return false;  // query objects
  if (Kind(o0) == 0 && Kind(o1) == 0) return false;
  const Rigidbody* b0 = OwnerBody(o0);
  // Keeps a body from pairing with the triggers it carries. The null test matters: two objects
  // without a body would otherwise compare equal and never meet.
  if (b0 && b0 == OwnerBody(o1)) return false;
  return true;
}

// ---- module ----

PhysicsWorld::PhysicsWorld(Runtime& rt) : rt_(rt), impl_(std::make_unique<Impl>()) {
  g_world = this;
  // All bits set, so each layer meets each other layer until IgnoreLayerCollision clears a bit.
  layerMatrix_.fill(0xFFFFFFFFu);
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->dispatcher.setNearCallback(NearCallback);
  impl_->world.setGravity(ToBt(gravity_));
  // These three hooks are process-wide Bullet globals, unlike the filter and near callback above,
  // which belong to this world's own pair cache and dispatcher.
  gCompoundChildShapePairCallback = ChildPairCallback;
  gCompoundCompoundChildShapePairCallback = ChildPairCallback;
  gContactAddedCallback = ContactAdded;
}

PhysicsWorld::~PhysicsWorld() {
  // Both loops walk copies because the calls erase from the member lists. Colliders go first, so
  // RemoveBody finds none to attach again elsewhere.
  for (Collider* c : std::vector<Collider*>(colliders_)) DetachCollider(*c);
  for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) RemoveBody(*b);
  // A newer world may have taken the pointer over already, and must keep it.
  if (g_world == this) g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::Get() { return g_world; }

btDiscreteDynamicsWorld& PhysicsWorld::bt() const { return impl_->world; }

// Bullet holds a gravity value in each rigid body as well as in the world, so the bodies' settings
// are marked as not applied too.
void PhysicsWorld::setGravity(const Vec3& g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  for (Rigidbody* b : bodies_) b->impl_->applied = false;
}

// Both rows are written to keep the matrix symmetric: ignoring layers 2 and 5 clears bit 5 of row
// 2 and bit 2 of row 5. Layers outside 0 to 31 are refused, as they would index past the array or
// shift too far.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int x, int y) {
    if (ignore) layerMatrix_[x] &= ~(1u << y);
    else layerMatrix_[x] |= (1u << y);
  };
  set(a, b);
  set(b, a);
  CleanAllPairs();
}

// Masking keeps the index and the shift in range, so layer 33 reads as layer 1.
bool PhysicsWorld::LayersCollide(int a, int b) const {
  return (layerMatrix_[static_cast<std::size_t>(a & 31)] >> (b & 31)) & 1u;
}

// The pair is remembered by instance ids, not by shapes or objects, so it survives a collider
// being rebuilt or leaving the world and coming back.
void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  if (ignore) ignoredPairs_.insert(Key(a, b));
  else ignoredPairs_.erase(Key(a, b));
  for (const Collider* c : {&a, &b}) {
    // A collider in the world has either its own object or a share in its body's object; one
    // outside it has neither and no cached pairs to drop.
    if (c->object_) CleanPairs(c->object_.get());
    else if (c->body_ && c->body_->impl_->body) CleanPairs(c->body_->impl_->body.get());
  }
}

bool PhysicsWorld::PairIgnored(const Collider& a, const Collider& b) const {
  return !ignoredPairs_.empty() && ignoredPairs_.count(Key(a, b)) != 0;
}

// The one rule behind the near callback, the compound child callback and the notices, so what
// collides and what is reported agree. It gives the same answer for (a, b) and (b, a).
bool PhysicsWorld::ShouldCollide(const Collider& a, const Collider& b) const {
  if (&a == &b || !a.inWorld_ || !b.inWorld_) return false;
  if (a.object().destroying() || b.object().destroying()) return false;  // gone at the end of the frame
  if (a.body_ && a.body_ == b.body_) return false;
  // A character's own colliders never meet each other.
  if (a.character_ && b.character_ && &a.object() == &b.object()) return false;
  if (!LayersCollide(a.object().layer(), b.object().layer())) return false;
  return !PairIgnored(a, b);
}

// Frees the algorithms and cached contacts of the object's pairs but leaves the pairs themselves
// in the cache, so the next step builds fresh ones under the current rules. Without a broad-phase
// handle the object is not in the world.
void PhysicsWorld::CleanPairs(btCollisionObject* o) {
  if (!o || !o->getBroadphaseHandle()) return;
  impl_->world.getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &impl_->dispatcher);
}

void PhysicsWorld::CleanAllPairs() {
  auto& arr = impl_->world.getCollisionObjectArray();
  for (int i = 0; i < arr.size(); ++i) CleanPairs(arr[i]);
}

// ---- registration ----

static Vec3 ColliderPos(const Collider& c) { return c.transform().TransformPoint(c.center); }

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.inWorld_) return;
  AttachCollider(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (!c.inWorld_) return;
  DetachCollider(c);
}

// Assigns the collider to the nearest body on its own object or up the parent chain, counting only
// bodies already in the world. The scale, trigger flag, layer and pose recorded here are what
// SyncCollider later compares with the scene to find changes.
void PhysicsWorld::AttachCollider(Collider& c) {
  c.body_ = nullptr;
  for (Object* o = &c.object(); o; o = o->parent()) {
    auto* rb = o->GetComponent<Rigidbody>();
    if (rb && rb->inWorld_) {
      c.body_ = rb;
      break;
    }
  }
  const Vec3 scale = c.transform().lossyScale();
  c.shape_ = c.MakeShape(scale);
  c.shape_->setUserPointer(&c);
  c.MarkShapeBuilt();
  c.builtScale_ = scale;
  c.builtTrigger_ = c.isTrigger;
  c.syncedLayer_ = c.object().layer();
  c.syncedPos_ = ColliderPos(c);
  c.syncedRot_ = c.transform().rotation();
  c.inWorld_ = true;
  colliders_.push_back(&c);
  // A solid collider on a body gets no collision object. A null object_ with a set body_ is how
  // the other methods recognise a compound child.
  if (c.body_ && !c.isTrigger) {
    c.body_->colliders_.push_back(&c);
    RebuildBody(*c.body_);
    return;
  }
  c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setUserPointer(&c);
  o.setUserIndex(kColliderTag);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  flags |= (c.body_ || c.character_) ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setActivationState(DISABLE_DEACTIVATION);
  o.setFriction(c.material.friction);
  o.setRestitution(c.material.bounciness);
  o.setWorldTransform(ToBt(c.syncedPos_, c.syncedRot_));
  // Objects all share one group and a full mask; layer rules are left to ShouldCollide, which can
  // read a changed layer without the object being added again.
  impl_->world.addCollisionObject(&o, 1, -1);
  if (c.body_) c.body_->carried_.push_back(&c);
}

// Undoes AttachCollider. The shape must be freed last: until the object has left the world, or
// RebuildBody has emptied and refilled the compound, Bullet still points at it.
void PhysicsWorld::DetachCollider(Collider& c) {
  DropPairs(c);
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
  c.inWorld_ = false;
  if (c.object_) {
    impl_->world.removeCollisionObject(c.object_.get());
    c.object_.reset();
    // Triggers are listed in carried_ and solid colliders in colliders_, so the list to clean
    // depends on whether the collider had its own object.
    if (c.body_) std::erase(c.body_->carried_, &c);
  } else if (c.body_) {
    auto& v = c.body_->colliders_;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    RebuildBody(*c.body_);
  }
  c.body_ = nullptr;
  c.childIndex_ = -1;
  c.shape_.reset();
}

// Detaching also drops the remembered pairs, so a pair still touching after a rebuild reports
// enter again, not stay.
void PhysicsWorld::RebuildCollider(Collider& c) {
  if (!c.inWorld_) return;
  DetachCollider(c);
  AttachCollider(c);
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  if (b.inWorld_) return;
  auto& im = *b.impl_;
  const Vec3 p = b.transform().position();
  const Quat q = b.transform().rotation();
  im.motion.pose = ToBt(p, q);
  // The written pose is the last one exchanged between scene and Bullet. SyncBody takes any
  // difference from it as a move made by scene code.
  im.writtenPos = p;
  im.writtenRot = q;
  im.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, &im.motion, &im.compound));
  im.body->setUserPointer(&b);
  im.body->setUserIndex(kBodyTag);
  im.body->setWorldTransform(im.motion.pose);
  im.body->setInterpolationWorldTransform(im.motion.pose);
  im.applied = false;
  // Must be set before the colliders are looked at, because the search for the nearest body skips
  // bodies that are not in the world.
  b.inWorld_ = true;
  bodies_.push_back(&b);
  impl_->world.addRigidBody(im.body.get(), 1, -1);
  // Colliders below now belong to this body (those that belong to a nearer body stay).
  for (Collider* c : b.object().GetComponentsInChildren<Collider>())
    if (c->inWorld_) {
      Rigidbody* nearest = nullptr;
      for (Object* o = &c->object(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->inWorld_) { nearest = rb; break; }
      if (nearest == &b && c->body_ != &b) RebuildCollider(*c);
    }
  // Runs even when no collider changed hands, so the body's settings are still applied.
  RebuildBody(b);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  if (!b.inWorld_) return;
  auto& im = *b.impl_;
  std::vector<Collider*> mine;  // in the order they were added, as before
  // Gathered from the world's list, which also covers the triggers the body carries, and before
  // detaching, which clears body_.
  for (Collider* c : colliders_)
    if (c->body_ == &b) mine.push_back(c);
  for (Collider* c : mine) DetachCollider(*c);
  impl_->world.removeRigidBody(im.body.get());
  while (im.compound.getNumChildShapes() > 0) im.compound.removeChildShapeByIndex(im.compound.getNumChildShapes() - 1);
  im.body.reset();
  // Has to precede the attaching below, or AttachCollider would find this same body again.
  b.inWorld_ = false;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
  // Its colliders fall back to the next body up or stand alone.
  for (Collider* c : mine) AttachCollider(*c);
}

// Refills the compound from the body's colliders. The body leaves the world first and is added
// again at the end, so Bullet never holds a pair or bounding box made for the old shape.
void PhysicsWorld::RebuildBody(Rigidbody& b) {
  auto& im = *b.impl_;
  if (!im.body) return;
  impl_->world.removeRigidBody(im.body.get());
  while (im.compound.getNumChildShapes() > 0) im.compound.removeChildShapeByIndex(im.compound.getNumChildShapes() - 1);
  // Children are placed relative to the body's object, not its Bullet pose: that pose can still be
  // where the body was before a move the next sync has not applied yet (a collider switched back on
  // after a teleport), and would leave the child offset by the whole move.
  const btTransform inv = ToBt(b.transform().position(), b.transform().rotation()).inverse();
  for (std::size_t i = 0; i < b.colliders_.size(); ++i) {
    Collider* c = b.colliders_[i];
    // Child i of the compound is colliders_[i]. Resolve relies on that match to turn a contact's
    // child index back into a collider.
    c->childIndex_ = static_cast<int>(i);
    im.compound.addChildShape(inv * ToBt(ColliderPos(*c), c->transform().rotation()), c->shape_.get());
  }
  im.compound.recalculateLocalAabb();
  // A lone convex shape at the body's origin is used directly: Bullet's continuous collision
  // only handles convex bodies.
  btCollisionShape* shape = &im.compound;
  if (b.colliders_.size() == 1 && b.colliders_[0]->shape_->isConvex()) {
    const btTransform& t = im.compound.getChildTransform(0);
    // The first limit is on a squared length, so it allows an offset below 1e-6. A sphere with an
    // offset of 0.5 has 0.25 here and stays in the compound, since using its shape directly would
    // lose the offset.
    if (t.getOrigin().length2() < 1e-12f && t.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-5f)
      shape = b.colliders_[0]->shape_.get();
  }
  im.body->setCollisionShape(shape);
  im.applied = false;
  b.ApplySettings();
  impl_->world.addRigidBody(im.body.get(), 1, -1);
}

// Adding a joint twice keeps one entry, so its force is applied once per step.
void PhysicsWorld::AddJoint(SpringJoint& j) {
  if (std::find(joints_.begin(), joints_.end(), &j) == joints_.end()) joints_.push_back(&j);
}
void PhysicsWorld::RemoveJoint(SpringJoint& j) { joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end()); }

// The collider may be either half of a key. Erasing keeps the rest in order, which the binary
// search in DeliverNotices depends on.
void PhysicsWorld::DropPairs(const Collider& c) {
  const auto id = c.instanceId();
  std::erase_if(pairs_, [id](const auto& p) { return p.first.first == id || p.first.second == id; });
}

// For a body with three colliders, child 1 gives the second, while -1 or 7 falls back to the
// first. The fallback also serves bodies whose lone shape is used without a compound, where Bullet
// has no child index to give.
Collider* PhysicsWorld::Resolve(const btCollisionObject* o, int child) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyTag) {
    auto* b = static_cast<Rigidbody*>(o->getUserPointer());
    if (b->colliders_.empty()) return nullptr;
    if (child < 0 || child >= static_cast<int>(b->colliders_.size())) return b->colliders_.front();
    return b->colliders_[static_cast<std::size_t>(child)];
  }
  return nullptr;
}

// Points at the body's live list, so it must not be held across attaching or detaching a collider.
// Objects that are not bodies give null.
const std::vector<Collider*>* PhysicsWorld::BodyColliders(const btCollisionObject* o) const {
  if (!o || o->getUserIndex() != kBodyTag) return nullptr;
  return &static_cast<Rigidbody*>(o->getUserPointer())->colliders_;
}

// ---- keeping in step with the scene ----

void PhysicsWorld::SyncCollider(Collider& c) {
  const Vec3 scale = c.transform().lossyScale();
  // These changes need a new shape or a different kind of object, so the collider is rebuilt; that
  // records all the synced values afresh, and nothing is left to do.
  if (c.ShapeChanged() || c.isTrigger != c.builtTrigger_ || scale != c.builtScale_) {
    RebuildCollider(c);
    return;
  }
  const int layer = c.object().layer();
  // Layers are read live by ShouldCollide, so a change only needs the cached pairs dropped, not a
  // rebuild.
  if (layer != c.syncedLayer_) {
    c.syncedLayer_ = layer;
    if (c.object_) CleanPairs(c.object_.get());
    else if (c.body_) CleanPairs(c.body_->impl_->body.get());
  }
  if (!c.object_) return;
  const Vec3 p = ColliderPos(c);
  const Quat q = c.transform().rotation();
  if (p == c.syncedPos_ && q == c.syncedRot_) return;
  PlaceCollider(c, p, q);
}

void PhysicsWorld::PlaceCollider(Collider& c, const Vec3& pos, const Quat& rot) {
  c.syncedPos_ = pos;
  c.syncedRot_ = rot;
  if (!c.object_) return;
  c.object_->setWorldTransform(ToBt(pos, rot));
  // Refreshed at once so that queries made before the next step find the collider at its new
  // place.
  impl_->world.updateSingleAabb(c.object_.get());
}

// Moves the body in Bullet only and cancels any requested move. Carried triggers are placed from
// their scene transforms, so the scene must already have the new pose when this is called.
void PhysicsWorld::PlaceBody(Rigidbody& b, const Vec3& pos, const Quat& rot) {
  auto& im = *b.impl_;
  if (!im.body) return;
  im.motion.pose = ToBt(pos, rot);
  im.body->setWorldTransform(im.motion.pose);
  im.writtenPos = pos;
  im.writtenRot = rot;
  im.hasMovePos = im.hasMoveRot = false;
  impl_->world.updateSingleAabb(im.body.get());
  // Triggers carried by the body follow at once.
  for (Collider* c : b.carried_) PlaceCollider(*c, ColliderPos(*c), c->transform().rotation());
}

// Brings scene moves into Bullet. A requested move wins over the transform's own pose, separately
// for position and rotation, and is written back to the transform.
void PhysicsWorld::SyncBody(Rigidbody& b) {
  auto& im = *b.impl_;
  if (!im.body) return;
  b.ApplySettings();
  Vec3 p = b.transform().position();
  Quat q = b.transform().rotation();
  if (b.isKinematic) {
    if (im.hasMovePos) p = im.movePos;
    if (im.hasMoveRot) q = im.moveRot;
    if (im.hasMovePos || im.hasMoveRot) b.transform().SetPositionAndRotation(p, q);
    im.hasMovePos = im.hasMoveRot = false;
    if (p != im.writtenPos || q != im.writtenRot) {
      // The interpolation pose is left behind here, unlike in the dynamic branch: Bullet works out
      // a kinematic body's velocity from it to the new pose, and that velocity acts on what the
      // body touches.
      im.motion.pose = ToBt(p, q);
      im.body->setWorldTransform(im.motion.pose);
      im.writtenPos = p;
      im.writtenRot = q;
      impl_->world.updateSingleAabb(im.body.get());
    }
    return;
  }
  if (im.hasMovePos) p = im.movePos;
  if (im.hasMoveRot) q = im.moveRot;
  if (p != im.writtenPos || q != im.writtenRot) {
    const btTransform t = ToBt(p, q);
    im.body->setWorldTransform(t);
    // Setting both poses makes this a jump rather than motion.
    im.body->setInterpolationWorldTransform(t);
    im.motion.pose = t;
    // A sleeping body would otherwise hang at its new place without falling.
    im.body->activate(true);
    if (im.hasMovePos || im.hasMoveRot) b.transform().SetPositionAndRotation(p, q);
    im.writtenPos = p;
    im.writtenRot = q;
    impl_->world.updateSingleAabb(im.body.get());
  }
  // Cleared even if the target equalled the written pose, so a request cannot take effect in a
  // later sync.
  im.hasMovePos = im.hasMoveRot = false;
}

void PhysicsWorld::SyncTransforms() {
  // Walks copies (a sync may add or remove bodies and colliders), in buffers kept between steps.
  {
    Borrowed<Rigidbody*> bodies(bodyWalk_);
    bodies.list.assign(bodies_.begin(), bodies_.end());
    for (Rigidbody* b : bodies.list) SyncBody(*b);
  }
  // Colliders come after bodies because SyncBody may move scene transforms, and carried triggers
  // must see the result in the same sync.
  Borrowed<Collider*> colliders(colliderWalk_);
  colliders.list.assign(colliders_.begin(), colliders_.end());
  for (Collider* c : colliders.list)
    if (c->inWorld_) SyncCollider(*c);
}

void PhysicsWorld::FixedBegin() { SyncTransforms(); }

void PhysicsWorld::FixedSimulate() {
  Simulate(Time::fixedDeltaTime());
  DeliverNotices();
}

// With the remembered pairs gone, the old scene's contacts cause no exit notices.
void PhysicsWorld::SceneUnloading() { pairs_.clear(); }

void PhysicsWorld::Simulate(float dt) {
  SyncTransforms();
  for (SpringJoint* j : std::vector<SpringJoint*>(joints_)) j->Apply();
  // Saved after the joints and before the solver changes it, so notices can report the speed of
  // impact: a body landing at 5 may have almost none left after the step.
  for (Rigidbody* b : bodies_) b->impl_->velBefore = FromBt(b->impl_->body->getLinearVelocity());
  // With zero substeps allowed, Bullet takes one step of exactly dt and neither saves up time nor
  // interpolates, so the poses read below are the simulated ones.
  impl_->world.stepSimulation(dt, 0, dt);
  ++steps_;
  for (Rigidbody* b : bodies_) {
    auto& im = *b->impl_;
    if (b->isKinematic || !im.body) continue;
    btVector3 w = im.body->getAngularVelocity();
    // A spin of (0, 10, 0) with a limit of 7 becomes (0, 7, 0). A negative limit turns the clamp
    // off.
    if (w.length() > b->maxAngularVelocity && b->maxAngularVelocity >= 0)
      im.body->setAngularVelocity(w.normalized() * b->maxAngularVelocity);
    const btTransform& t = im.body->getWorldTransform();
    const Vec3 p = FromBt(t.getOrigin());
    const Quat q = Normalize(FromBt(t.getRotation()));
    b->transform().SetPositionAndRotation(p, q);
    // Read back from the transform instead of storing p and q: going through a parent can change
    // the last bits, and SyncBody's exact comparison would then see a move and wake the body.
    im.writtenPos = b->transform().position();
    im.writtenRot = b->transform().rotation();
    for (Collider* c : b->carried_) PlaceCollider(*c, ColliderPos(*c), c->transform().rotation());
  }
}

// ---- notices ----

namespace {

// Calls f on the components of the collider's object, then on those of its body's object if that
// is a different one, so no component hears a notice twice.
void Deliver(Collider& self, std::vector<Handle<Component>>& buffer, const std::function<void(Component&)>& f) {
  Object* targets[2] = {&self.object(), nullptr};
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->object() != &self.object()) targets[1] = &rb->object();
  for (Object* o : targets) {
    if (!o) continue;
    Borrowed<Handle<Component>> list(buffer);
    // Copied as handles because a callback may add or remove components; one that has gone by its
    // turn tests false and is skipped.
    for (auto& c : o->components()) list.list.emplace_back(c.get());
    for (auto& h : list.list)
      if (h && !h->object().destroying()) f(*h);
  }
}

}  // namespace

// One touching point of this step, before the points are grouped by pair.
struct PhysicsWorld::TouchPoint {
  PairKey key;
  Collider* a = nullptr;  // the lower instance id
  Collider* b = nullptr;
  bool trigger = false;
  ContactPoint contact;  // seen from a; solid pairs only
};

// Works in three stages: copy the touching points out of the manifolds, compare their pairs with
// the last step's, then call the components. Callbacks may change the world, so no manifold is
// read once they begin.
void PhysicsWorld::DeliverNotices() {
  auto velBefore = [](const Collider& c) {
    const Rigidbody* rb = c.attachedRigidbody();
    return rb ? rb->impl_->velBefore : Vec3(0.0f);
  };
  // This step's touching points, grouped by pair in key order (a sorted list kept from step to
  // step rather than a map built each step).
  Borrowed<TouchPoint> points(touchPoints_);
  const int n = impl_->dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* c0 = Resolve(m->getBody0(), pt.m_index0);
      Collider* c1 = Resolve(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || !ShouldCollide(*c0, *c1)) continue;
      const bool trig = c0->isTrigger || c1->isTrigger;
      // Bullet keeps points that are still slightly apart. At a distance of 0.01 a trigger pair is
      // dropped, while a solid pair keeps the point with a separation of 0.01.
      if (trig && pt.getDistance() > 0) continue;
      TouchPoint t;
      t.key = Key(*c0, *c1);
      // With ids 9 and 4 the key is (4, 9), so the sides swap and the normal below is negated.
      // Either way it points from b toward a.
      const bool flip = c0->instanceId() != t.key.first;
      t.a = flip ? c1 : c0;
      t.b = flip ? c0 : c1;
      t.trigger = trig;
      if (!trig) {
        // m_normalWorldOnB points from body1 toward body0.
        t.contact.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        t.contact.normal = FromBt(pt.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
        t.contact.separation = pt.getDistance();
        t.contact.thisCollider = t.a;
        t.contact.otherCollider = t.b;
      }
      points.list.push_back(t);
    }
  }
  // Stable: a pair's contacts stay in the order the manifolds gave them.
  std::stable_sort(points.list.begin(), points.list.end(),
                   [](const TouchPoint& x, const TouchPoint& y) { return x.key < y.key; });

  enum class Ev { Enter, Stay, Exit };
  struct Event {
    Ev ev;
    // Handles, because a callback for an earlier event may destroy a collider before this one's
    // turn.
    Handle<Collider> a, b;
    bool trigger;
    std::size_t first = 0, last = 0;  // its contacts: points[first, last)
  };
  std::vector<Event> events;
  Borrowed<std::pair<PairKey, PairState>> next(nextPairs_);
  auto byKey = [](const std::pair<PairKey, PairState>& p, const PairKey& k) { return p.first < k; };
  // Needs a list sorted by key. Both lists are, since next is filled from the sorted points and
  // then becomes pairs_.
  auto holds = [&](const std::vector<std::pair<PairKey, PairState>>& v, const PairKey& k) {
    auto it = std::lower_bound(v.begin(), v.end(), k, byKey);
    return it != v.end() && it->first == k;
  };
  for (std::size_t i = 0; i < points.list.size();) {
    std::size_t j = i;
    while (j < points.list.size() && points.list[j].key == points.list[i].key) ++j;
    const TouchPoint& t = points.list[j - 1];  // a pair's colliders are the same in all its points
    // One event covers a run of equal keys: keys A, A, B give the ranges [0, 2) and [2, 3). A
    // trigger pair starts at j instead, which leaves its range empty.
    events.push_back({holds(pairs_, t.key) ? Ev::Stay : Ev::Enter, t.a, t.b, t.trigger, t.trigger ? j : i, j});
    next.list.emplace_back(t.key, PairState{t.a, t.b, t.trigger});
    i = j;
  }
  for (auto& [key, p] : pairs_) {
    if (holds(next.list, key)) continue;
    // Only pairs whose colliders are both still in the world end with an exit notice.
    if (p.a && p.b && p.a->inWorld_ && p.b->inWorld_ && !p.a->object().destroying() && !p.b->object().destroying())
      events.push_back({Ev::Exit, p.a, p.b, p.trigger, 0, 0});
  }
  // Done before any callback runs, so a collider removed by one is dropped from the new list and
  // starts with enter if it comes back.
  std::swap(pairs_, next.list);

  delivering_ = true;
  for (auto& e : events) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? e.a.get() : e.b.get();
      Collider* other = side == 0 ? e.b.get() : e.a.get();
      // An exit is still delivered if an earlier callback took a collider out of the world, but
      // enter and stay are not.
      if (!self || !other || (e.ev != Ev::Exit && (!self->inWorld_ || !other->inWorld_))) continue;
      if (e.trigger) {
        Deliver(*self, deliverList_, [&](Component& c) {
          if (!other->alive()) return;
          if (e.ev == Ev::Enter) c.OnTriggerEnter(*other);
          else if (e.ev == Ev::Stay) c.OnTriggerStay(*other);
          else c.OnTriggerExit(*other);
        });
      } else {
        Collision col;
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
        col.thisCollider = self;
        // The other's velocity as seen from self: falling at (0, -5, 0) onto a collider without a
        // body gives (0, 5, 0).
        col.relativeVelocity = velBefore(*other) - velBefore(*self);
        for (std::size_t k = e.first; k < e.last; ++k) {
          ContactPoint x = points.list[k].contact;
          // Points are stored as seen from a. For b the normal and the two colliders swap round,
          // while position and separation hold for both sides.
          if (side == 1) {
            x.normal = -x.normal;
            std::swap(x.thisCollider, x.otherCollider);
          }
          col.contacts.push_back(x);
        }
        Deliver(*self, deliverList_, [&](Component& c) {
          if (!other->alive()) return;
          if (e.ev == Ev::Enter) c.OnCollisionEnter(col);
          else if (e.ev == Ev::Stay) c.OnCollisionStay(col);
          else c.OnCollisionExit(col);
        });
      }
    }
  }
  delivering_ = false;
}

TWK_MODULE(PhysicsWorld);

}  // namespace eng
