// Scene queries: rays, shape sweeps and overlaps, and the Physics facade over the world.
#include "engine/core/object.h"
#include "engine/physics/body_impl.h"
#include "engine/physics/bullet_util.h"
#include "engine/physics/world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace eng {

namespace {

constexpr float kStartInsideDepth = 1e-4f;

// A sphere or capsule query shape as the segment its surface is round about, and where it goes:
// enough to prove it stays clear of a box without Bullet's narrow phase.
struct QueryVolume {
  bool known = false;
  btVector3 a{0, 0, 0}, b{0, 0, 0};  // segment ends at the start
  btScalar radius = 0;
  btVector3 motion{0, 0, 0};  // sweeps: start to end; overlaps: zero
};

QueryVolume VolumeOf(const btCollisionShape& s, const btTransform& start, const btVector3& motion) {
  QueryVolume v;
  if (s.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    v.radius = static_cast<const btSphereShape&>(s).getRadius();
  } else if (s.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& c = static_cast<const btCapsuleShape&>(s);
    v.radius = c.getRadius();
    const btVector3 axis = start.getBasis().getColumn(c.getUpAxis());
    v.a = axis * c.getHalfHeight();
    v.b = -v.a;
  } else {
    return v;
  }
  v.radius = btMax(v.radius, s.getMargin());
  v.a += start.getOrigin();
  v.b += start.getOrigin();
  v.motion = motion;
  v.known = true;
  return v;
}

// The earliest fraction of its motion at which the query volume can come within a safe gap of a
// box object, judged on the box's three axes (infinity: it stays clear all along; 0: unknown, or
// already that close). Bullet's sweeps report a hit only within 0.001 of contact and its contact
// tests count from zero depth, so a box can give no hit before that fraction: a box it stays clear
// of is skipped before the narrow phase (a capsule resting 0.01 above a floor or sliding along a
// wall costs no GJK against it), and so is one that could only be hit after the closest hit so far.
// The gap allows for float error well beyond Bullet's own.
double EarliestNearBox(const QueryVolume& v, const btCollisionObject& o) {
  if (!v.known || o.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return 0;
  const btVector3 h = static_cast<const btBoxShape*>(o.getCollisionShape())->getHalfExtentsWithMargin();
  const btTransform& t = o.getWorldTransform();
  double earliest = 0;
  for (int i = 0; i < 3; ++i) {
    const btVector3 n = t.getBasis().getColumn(i);
    const double c = n.dot(t.getOrigin());
    const double pa = n.dot(v.a), pb = n.dot(v.b), move = n.dot(v.motion);
    const double lo = std::min(pa, pb) - v.radius, hi = std::max(pa, pb) + v.radius;
    const double scale = std::abs(c) + h[i] + std::max(std::abs(lo), std::abs(hi)) + std::abs(move);
    const double gap = 0.002 + 1e-5 * scale;
    // Separation along n at the start, and how fast the motion closes it.
    double sep = 0, closing = 0;
    if (lo - (c + h[i]) > gap) {
      sep = lo - (c + h[i]);
      closing = -move;
    } else if ((c - h[i]) - hi > gap) {
      sep = (c - h[i]) - hi;
      closing = move;
    } else {
      continue;
    }
    if (closing <= 0) return std::numeric_limits<double>::infinity();
    earliest = std::max(earliest, (sep - gap) / closing);
  }
  return earliest;
}

// Whether a broad-phase candidate can give a hit that counts: the filter runs here, before
// Bullet's narrow phase, so excluded objects (a character's own capsule above all) cost no GJK or
// EPA. A body's compound counts while any of its colliders passes; its children are filtered one
// by one again on each hit.
// `v`, `within`: the query's volume; a box it cannot come near before `within` (a fraction of the
// motion; overlaps: 0) is skipped.
bool Wanted(const PhysicsWorld& w, const btBroadphaseProxy* p, const PhysicsWorld::Filter& f,
            const QueryVolume* v = nullptr, double within = 0) {
  auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  if (!o || o->getUserIndex() == 0) return false;
  if (v && w.skipUnreachableBoxes && EarliestNearBox(*v, *o) > within) return false;
  auto pass = [&](Collider* c) { return c && f(*c); };
  if (const std::vector<Collider*>* children = w.BodyColliders(o)) {
    for (Collider* c : *children)
      if (pass(c)) return true;
    return false;
  }
  return pass(w.Resolve(o, -1));
}

struct RayCb : btCollisionWorld::RayResultCallback {
  const PhysicsWorld& w;
  const PhysicsWorld::Filter& f;
  btVector3 from, to;
  bool all = false;
  std::vector<RaycastHit> hits;
  RaycastHit best;
  RayCb(const PhysicsWorld& w_, const PhysicsWorld::Filter& f_, const btVector3& a, const btVector3& b)
      : w(w_), f(f_), from(a), to(b) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  bool needsCollision(btBroadphaseProxy* p) const override { return Wanted(w, p, f); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = w.Resolve(r.m_collisionObject, child);
    if (!c || !f(*c)) return m_closestHitFraction;
    if (r.m_hitFraction <= 0) return m_closestHitFraction;  // starts inside
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const btVector3 dir = to - from;
    if (n.dot(dir) > 0) return m_closestHitFraction;  // leaving a shape it started in
    RaycastHit h;
    h.collider = c;
    h.point = FromBt(from.lerp(to, r.m_hitFraction));
    h.normal = SafeNormalize(FromBt(n));
    h.distance = r.m_hitFraction * dir.length();
    if (all) {
      hits.push_back(h);
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = h;
    return r.m_hitFraction;
  }
};

struct ContactCb : btCollisionWorld::ContactResultCallback {
  const PhysicsWorld& w;
  const PhysicsWorld::Filter& f;
  const btCollisionObject* self;
  const QueryVolume* volume = nullptr;  // world overlaps: boxes clear of it are skipped
  std::vector<ShapeHit> found;  // one per collider, deepest contact; a few at most
  ContactCb(const PhysicsWorld& w_, const PhysicsWorld::Filter& f_, const btCollisionObject* s) : w(w_), f(f_), self(s) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return Wanted(w, p, f, volume); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    const bool selfIsA = w0->getCollisionObject() == self;
    const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = w.Resolve(other, selfIsA ? i1 : i0);
    if (!c || !f(*c)) return 0;
    const float depth = -cp.getDistance();
    // m_normalWorldOnB points from B toward A.
    const Vec3 n = FromBt(cp.m_normalWorldOnB) * (selfIsA ? 1.0f : -1.0f);
    const Vec3 pt = FromBt(selfIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
    auto it = std::find_if(found.begin(), found.end(), [c](const ShapeHit& h) { return h.collider == c; });
    if (it == found.end()) found.push_back(ShapeHit{c, pt, n, depth});
    else if (depth > it->distance) *it = ShapeHit{c, pt, n, depth};
    return 0;
  }
};

// A sweep skips the colliders its shape starts inside (deeper than kStartInsideDepth). Whether it
// starts inside one is asked only of the objects the sweep hits, each once, with the same contact
// test an overlap at the start would run, instead of an overlap against everything near the start.
struct SweepCb : btCollisionWorld::ConvexResultCallback {
  const PhysicsWorld& w;
  const PhysicsWorld::Filter& f;
  btCollisionObject probe;  // the shape at the start
  std::vector<std::pair<const btCollisionObject*, std::vector<ShapeHit>>> tested;
  btVector3 dir;
  float dist;
  QueryVolume volume;
  bool startClear;
  ShapeHit best;
  bool found = false;
  SweepCb(const PhysicsWorld& w_, const PhysicsWorld::Filter& f_, const btConvexShape& shape, const btTransform& start,
          const Vec3& d, float len, bool clear)
      : w(w_), f(f_), dir(ToBt(d)), dist(len), volume(VolumeOf(shape, start, ToBt(d * len))), startClear(clear) {
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(start);
  }
  // Bullet keeps only a hit strictly closer than the closest so far.
  bool needsCollision(btBroadphaseProxy* p) const override {
    return Wanted(w, p, f, &volume, m_closestHitFraction);
  }
  bool StartsInside(const Collider* c, const btCollisionObject* o) {
    if (startClear) return false;
    auto it = std::find_if(tested.begin(), tested.end(), [o](const auto& t) { return t.first == o; });
    if (it == tested.end()) {
      ContactCb cb(w, f, &probe);
      w.bt().contactPairTest(&probe, const_cast<btCollisionObject*>(o), cb);
      tested.emplace_back(o, std::move(cb.found));
      it = tested.end() - 1;
    }
    for (const ShapeHit& h : it->second)
      if (h.collider == c) return h.distance > kStartInsideDepth;
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = w.Resolve(r.m_hitCollisionObject, child);
    if (!c || !f(*c)) return m_closestHitFraction;
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    if (StartsInside(c, r.m_hitCollisionObject)) return m_closestHitFraction;
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(dir) > 0) n = -n;
    m_closestHitFraction = r.m_hitFraction;
    best.collider = c;
    best.normal = SafeNormalize(FromBt(n));
    best.point = FromBt(r.m_hitPointLocal);
    best.distance = r.m_hitFraction * dist;
    found = true;
    return r.m_hitFraction;
  }
};

}  // namespace

PhysicsWorld::Filter PhysicsWorld::MakeFilter(int layerMask, QueryTriggers triggers, IgnoreSet ignore) {
  std::vector<const Collider*> ig(ignore.begin(), ignore.end());
  return [layerMask, triggers, ig = std::move(ig)](Collider& c) {
    if (!c.inWorld()) return false;
    if (((layerMask >> c.object().layer()) & 1) == 0) return false;
    if (triggers == QueryTriggers::Ignore && c.isTrigger) return false;
    return std::find(ig.begin(), ig.end(), &c) == ig.end();
  };
}

bool PhysicsWorld::RayClosest(const Vec3& from, const Vec3& to, const Filter& f, RaycastHit& hit) const {
  if (from == to) return false;
  RayCb cb(*this, f, ToBt(from), ToBt(to));
  impl_->world.rayTest(cb.from, cb.to, cb);
  if (!cb.best.collider) return false;
  hit = cb.best;
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RayAll(const Vec3& from, const Vec3& to, const Filter& f) const {
  if (from == to) return {};
  RayCb cb(*this, f, ToBt(from), ToBt(to));
  cb.all = true;
  impl_->world.rayTest(cb.from, cb.to, cb);
  std::map<const Collider*, RaycastHit> nearest;
  for (const RaycastHit& h : cb.hits) {
    auto it = nearest.find(h.collider);
    if (it == nearest.end() || h.distance < it->second.distance) nearest[h.collider] = h;
  }
  std::vector<RaycastHit> out;
  for (auto& [c, h] : nearest) out.push_back(h);
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->instanceId() < b.collider->instanceId();
  });
  return out;
}

std::vector<ShapeHit> PhysicsWorld::Overlap(const btCollisionShape& shape, const Vec3& pos, const Quat& rot,
                                            const Filter& f) const {
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
  probe.setWorldTransform(ToBt(pos, rot));
  ContactCb cb(*this, f, &probe);
  const QueryVolume volume = VolumeOf(shape, probe.getWorldTransform(), btVector3(0, 0, 0));
  cb.volume = &volume;
  impl_->world.contactTest(&probe, cb);
  std::vector<ShapeHit> out = std::move(cb.found);
  std::sort(out.begin(), out.end(),
            [](const ShapeHit& a, const ShapeHit& b) { return a.collider->instanceId() < b.collider->instanceId(); });
  return out;
}

bool PhysicsWorld::SweepClosest(const btConvexShape& shape, const Vec3& from, const Quat& rot, const Vec3& dir,
                                float dist, const Filter& f, ShapeHit& hit, bool startClear) const {
  const Vec3 d = SafeNormalize(dir);
  if (d == Vec3(0.0f) || !(dist > 0)) return false;
  const btQuaternion q = ToBt(rot);
  const btTransform start(q, ToBt(from));
  SweepCb cb(*this, f, shape, start, d, dist, startClear);
  impl_->world.convexSweepTest(&shape, start, btTransform(q, ToBt(from + d * dist)), cb, 0);
  if (!cb.found) return false;
  hit = cb.best;
  return true;
}

// ---- facade ----

namespace {

PhysicsWorld* W() { return PhysicsWorld::Get(); }

bool ShapeCast(const btConvexShape& s, const Vec3& origin, const Quat& rot, const Vec3& direction, RaycastHit& hit,
               float maxDistance, int layerMask, QueryTriggers triggers, IgnoreSet ignore) {
  PhysicsWorld* w = W();
  if (!w) return false;
  const float dist = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  ShapeHit h;
  if (!w->SweepClosest(s, origin, rot, direction, dist, PhysicsWorld::MakeFilter(layerMask, triggers, ignore), h))
    return false;
  hit.collider = h.collider;
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  return true;
}

std::vector<Collider*> Colliders(const std::vector<ShapeHit>& hits) {
  std::vector<Collider*> out;
  for (const ShapeHit& h : hits)
    if (h.distance >= 0) out.push_back(h.collider);
  return out;
}

// A capsule between two cap centres: its shape, centre and rotation (+y along the axis).
struct CapsuleQuery {
  btCapsuleShape shape;
  Vec3 center;
  Quat rot;
  CapsuleQuery(const Vec3& p1, const Vec3& p2, float r)
      : shape(std::max(1e-4f, r), glm::length(p2 - p1)),
        center((p1 + p2) * 0.5f),
        rot(glm::length(p2 - p1) > 1e-6f ? FromToRotation(kVec3Up, p2 - p1) : kQuatIdentity) {}
};

}  // namespace

Vec3 Physics::gravity() { return W() ? W()->gravity() : Vec3(0, -9.81f, 0); }
void Physics::setGravity(const Vec3& g) {
  if (W()) W()->setGravity(g);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggers triggers, IgnoreSet ignore) {
  const Vec3 d = SafeNormalize(direction);
  if (!W() || d == Vec3(0.0f) || !(maxDistance > 0)) return false;
  const float dist = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  return W()->RayClosest(origin, origin + d * dist, PhysicsWorld::MakeFilter(layerMask, triggers, ignore), hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
  RaycastHit h;
  return Raycast(origin, direction, h, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggers triggers, IgnoreSet ignore) {
  const Vec3 d = SafeNormalize(direction);
  if (!W() || d == Vec3(0.0f) || !(maxDistance > 0)) return {};
  const float dist = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  return W()->RayAll(origin, origin + d * dist, PhysicsWorld::MakeFilter(layerMask, triggers, ignore));
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask, QueryTriggers triggers,
                       IgnoreSet ignore) {
  if (!W()) return false;
  return W()->RayClosest(start, end, PhysicsWorld::MakeFilter(layerMask, triggers, ignore), hit);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggers triggers, IgnoreSet ignore) {
  btSphereShape s(std::max(1e-4f, radius));
  return ShapeCast(s, origin, kQuatIdentity, direction, hit, maxDistance, layerMask, triggers, ignore);
}

bool Physics::CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers,
                          IgnoreSet ignore) {
  CapsuleQuery c(point1, point2, radius);
  return ShapeCast(c.shape, c.center, c.rot, direction, hit, maxDistance, layerMask, triggers, ignore);
}

bool Physics::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                      const Quat& orientation, float maxDistance, int layerMask, QueryTriggers triggers,
                      IgnoreSet ignore) {
  btBoxShape s(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  return ShapeCast(s, center, orientation, direction, hit, maxDistance, layerMask, triggers, ignore);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask, QueryTriggers triggers,
                                              IgnoreSet ignore) {
  if (!W()) return {};
  btSphereShape s(std::max(1e-4f, radius));
  return Colliders(W()->Overlap(s, center, kQuatIdentity, PhysicsWorld::MakeFilter(layerMask, triggers, ignore)));
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                           int layerMask, QueryTriggers triggers, IgnoreSet ignore) {
  if (!W()) return {};
  btBoxShape s(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  return Colliders(W()->Overlap(s, center, orientation, PhysicsWorld::MakeFilter(layerMask, triggers, ignore)));
}

std::vector<Collider*> Physics::OverlapCapsule(const Vec3& point1, const Vec3& point2, float radius, int layerMask,
                                               QueryTriggers triggers, IgnoreSet ignore) {
  if (!W()) return {};
  CapsuleQuery c(point1, point2, radius);
  return Colliders(W()->Overlap(c.shape, c.center, c.rot, PhysicsWorld::MakeFilter(layerMask, triggers, ignore)));
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (W()) W()->IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) { return W() ? !W()->LayersCollide(a, b) : false; }
void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (W()) W()->IgnoreCollision(a, b, ignore);
}
bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) { return W() ? W()->PairIgnored(a, b) : false; }
void Physics::SyncTransforms() {
  if (W()) W()->SyncTransforms();
}

}  // namespace eng
