// Colliders, rigid bodies and the spring joint: the component side of the physics world.
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/body_impl.h"
#include "engine/physics/bullet_util.h"
#include "engine/physics/world.h"

#include <algorithm>
#include <cmath>

namespace eng {

float CombineMaterial(float a, CombineMode ma, float b, CombineMode mb) {
  // The enum's own numbers put Maximum (2) below Multiply (3), so comparing them directly would
  // pick the wrong winner; this table gives the real order. Example: 0.6 with Average and 0.2 with
  // Multiply rank 0 and 2, so Multiply wins and the result is 0.12.
  auto rank = [](CombineMode m) {
    switch (m) {
      case CombineMode::Average: return 0;
      case CombineMode::Minimum: return 1;
      case CombineMode::Multiply: return 2;
      case CombineMode::Maximum: return 3;
    }
    return 0;
  };
  const CombineMode m = rank(ma) >= rank(mb) ? ma : mb;
  switch (m) {
    case CombineMode::Average: return (a + b) * 0.5f;
    case CombineMode::Minimum: return std::min(a, b);
    case CombineMode::Multiply: return a * b;
    case CombineMode::Maximum: return std::max(a, b);
  }
  // Reached only when the winning mode holds a value outside the enum; such a value ranks 0 and
  // ends as a plain average.
  return (a + b) * 0.5f;
}

// ---- Collider ----

Collider::Collider() = default;

Collider::~Collider() {
  if (inWorld_ && PhysicsWorld::Get()) PhysicsWorld::Get()->RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (auto* w = PhysicsWorld::Get()) w->AddCollider(*this);
}
void Collider::OnDisable() {
  if (auto* w = PhysicsWorld::Get()) w->RemoveCollider(*this);
}
void Collider::OnDestroy() { OnDisable(); }

// Solid shapes sit in their body's compound while triggers have an object of their own, so a flip
// in the world needs a rebuild, not just a flag. An unchanged value returns early to avoid that
// cost.
void Collider::setTrigger(bool t) {
  if (isTrigger == t) return;
  isTrigger = t;
  if (inWorld_)
    if (auto* w = PhysicsWorld::Get()) w->RebuildCollider(*this);
}

// Scale is already part of the built shape, so only the transformed centre and the rotation are
// passed on. The box is axis-aligned and grows as the object turns.
Bounds Collider::bounds() const {
  const Vec3 p = transform().TransformPoint(center);
  if (!shape_) return Bounds(p, Vec3(0.0f));
  btVector3 mn, mx;
  shape_->getAabb(ToBt(p, transform().rotation()), mn, mx);
  return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

static Vec3 AbsScale(const Vec3& s) { return glm::abs(s); }

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vec3& scale) const {
  // Bullet wants half extents. The absolute values let mirrored scales and negative sizes work,
  // and the floor keeps a flat box from having zero thickness.
  const Vec3 h = glm::max(glm::abs(size) * AbsScale(scale) * 0.5f, Vec3(1e-4f));
  auto s = std::make_unique<btBoxShape>(ToBt(h));
  // The margin must stay inside the box, so thin boxes get less than 0.04. Example: size (2, 0.1,
  // 2) at scale 1 has half extents (1, 0.05, 1), which gives a margin of 0.025.
  s->setMargin(std::min({0.04f, h.x * 0.5f, h.y * 0.5f, h.z * 0.5f}));
  return s;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& scale) const {
  const Vec3 a = AbsScale(scale);
  // A sphere can't stretch by axis, so the largest scale wins: radius 0.5 at scale (1, 2, 3)
  // becomes 1.5.
  return std::make_unique<btSphereShape>(std::max(1e-4f, std::abs(radius) * std::max({a.x, a.y, a.z})));
}

// The axis scale stretches the height, and the larger of the other two scales stretches the
// radius. Bullet's capsule height leaves out the caps, hence the minus 2 * r. Example: radius 0.5,
// height 2, direction 1, scale (1, 1.5, 2) gives r = 1 and h = 3 - 2 = 1. A height below the
// diameter gives h = 0, a sphere.
std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vec3& scale) const {
  const Vec3 a = AbsScale(scale);
  const int d = std::clamp(direction, 0, 2);
  const float axisScale = a[d];
  const float across = d == 0 ? std::max(a.y, a.z) : d == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
  const float r = std::max(1e-4f, std::abs(radius) * across);
  const float h = std::max(0.0f, std::abs(height) * axisScale - 2 * r);
  if (d == 0) return std::make_unique<btCapsuleShapeX>(r, h);
  if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
  return std::make_unique<btCapsuleShape>(r, h);
}

// ---- MeshCollider ----

struct MeshCollider::MeshData {
  // Bullet's vertex array stores pointers into these two vectors, not copies, so they must neither
  // grow nor die while a shape uses them.
  std::vector<btVector3> verts;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
};

namespace {
// Shares ownership of the mesh data, so the buffers outlive a SetMesh or a later MakeShape that
// replaces the collider's own reference.
struct MeshShape : btBvhTriangleMeshShape {
  MeshShape(std::shared_ptr<void> keep, btStridingMeshInterface* m) : btBvhTriangleMeshShape(m, true), keep_(std::move(keep)) {}
  std::shared_ptr<void> keep_;
};
}  // namespace

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<Vec3> verts, std::vector<int> tris) {
  vertices = std::move(verts);
  triangles = std::move(tris);
  // ShapeChanged compares version numbers only, so without this the new mesh would still look like
  // the built one.
  Touch();
  if (inWorld())
    if (auto* w = PhysicsWorld::Get()) w->RebuildCollider(*this);
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vec3& scale) const {
  auto data = std::make_shared<MeshData>();
  for (const Vec3& v : vertices) data->verts.push_back(ToBt(v * scale));
  const int nv = static_cast<int>(vertices.size());
  int dropped = 0;
  // One or two leftover indices at the end are ignored: 7 indices make two triangles. A triangle
  // with an index out of range is dropped, since Bullet would read past the vertex buffer.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) { ++dropped; continue; }
    data->indices.insert(data->indices.end(), {a, b, c});
  }
  if (dropped) log::Warn("{}: mesh collider skips {} triangles with bad vertex indices", object().path(), dropped);
  const Rigidbody* rb = attachedRigidbody();
  // Bullet's triangle mesh shape is meant for bodies that forces don't move, so a dynamic body
  // gets a convex hull. The hull uses every vertex, including those no triangle refers to.
  if (rb && !rb->isKinematic && !data->verts.empty()) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which then runs once after the loop instead of
    // once per vertex.
    for (const btVector3& v : data->verts) hull->addPoint(v, false);
    hull->recalcLocalAabb();
    return hull;
  }
  // With no usable triangle there is nothing to build a tree from; an empty compound is a valid
  // shape that touches nothing.
  if (data->indices.empty()) return std::make_unique<btCompoundShape>();
  btIndexedMesh m;
  m.m_numTriangles = static_cast<int>(data->indices.size() / 3);
  // The raw pointers are taken only now that both vectors are full, because growth could move
  // their storage.
  m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
  m.m_triangleIndexStride = 3 * sizeof(int);
  m.m_numVertices = static_cast<int>(data->verts.size());
  m.m_vertexBase = reinterpret_cast<const unsigned char*>(data->verts.data());
  m.m_vertexStride = sizeof(btVector3);
  m.m_vertexType = PHY_FLOAT;
  data->array.addIndexedMesh(m, PHY_INTEGER);
  data_ = data;
  return std::make_unique<MeshShape>(data, &data->array);
}

// ---- Rigidbody ----

Rigidbody::Rigidbody() : impl_(std::make_unique<Impl>()) {}

Rigidbody::~Rigidbody() {
  if (inWorld_ && PhysicsWorld::Get()) PhysicsWorld::Get()->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  if (!impl_) impl_ = std::make_unique<Impl>();
  if (auto* w = PhysicsWorld::Get()) w->AddBody(*this);
}
void Rigidbody::OnDisable() {
  if (auto* w = PhysicsWorld::Get()) w->RemoveBody(*this);
}
void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::ApplySettings() {
  if (!impl_ || !impl_->body) return;
  Impl& im = *impl_;
  btRigidBody& b = *im.body;
  if (im.applied && im.isKinematic != isKinematic && b.isInWorld()) {
    PhysicsWorld::Get()->RebuildBody(*this);  // flag changes need the body out of the world
    return;
  }
  // Makes repeated calls cheap: nothing is sent to Bullet, and a sleeping body isn't woken, unless
  // one of these values differs from the last applied one.
  if (im.applied && im.mass == mass && im.drag == drag && im.angularDrag == angularDrag &&
      im.useGravity == useGravity && im.constraints == constraints && im.ccd == collisionDetection)
    return;
  im.applied = true;
  im.mass = mass;
  im.drag = drag;
  im.angularDrag = angularDrag;
  im.useGravity = useGravity;
  im.isKinematic = isKinematic;
  im.constraints = constraints;
  im.ccd = collisionDetection;

  int flags = b.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (isKinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    // Bullet expects zero mass on a kinematic body. Deactivation is disabled so that it never
    // falls asleep between moves.
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    // Zero mass would mean a static body to Bullet, so a dynamic one gets at least 1e-4.
    const float m = std::max(1e-4f, mass);
    btVector3 inertia(0, 0, 0);
    if (im.compound.getNumChildShapes() > 0) b.getCollisionShape()->calculateLocalInertia(m, inertia);
    else inertia.setValue(m * 0.4f, m * 0.4f, m * 0.4f);
    b.setMassProps(m, inertia);
    // The forced call is needed because a plain setActivationState is ignored while deactivation
    // is disabled, as it is on a body that was kinematic.
    b.forceActivationState(ACTIVE_TAG);
    b.activate(true);
  }
  b.updateInertiaTensor();
  // Per-step velocity factor 1 / (1 + drag * dt) expressed as Bullet's damping.
  const float dt = Time::fixedDeltaTime();
  // Bullet multiplies velocity by (1 - damping)^dt in a step, so the wanted factor is raised to 1
  // / dt and taken from 1. Example: drag 1 at dt 0.02 wants 1 / 1.02 = 0.980 per step; to the
  // power 50 that is about 0.372, so damping is about 0.628.
  auto damping = [dt](float d) {
    if (d <= 0) return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + d * dt), 1.0f / dt), 0.0f, 1.0f);
  };
  b.setDamping(damping(drag), damping(angularDrag));
  b.setLinearFactor(btVector3((constraints & FreezePositionX) ? 0 : 1, (constraints & FreezePositionY) ? 0 : 1,
                              (constraints & FreezePositionZ) ? 0 : 1));
  b.setAngularFactor(btVector3((constraints & FreezeRotationX) ? 0 : 1, (constraints & FreezeRotationY) ? 0 : 1,
                               (constraints & FreezeRotationZ) ? 0 : 1));
  const btVector3 g = useGravity ? ToBt(Physics::gravity()) : btVector3(0, 0, 0);
  // The flag stops the world from putting its own gravity on the body. setGravity turns the
  // acceleration into a force using the current mass, so it must come after setMassProps.
  b.setFlags(useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
  b.setGravity(g);
  if (collisionDetection == CollisionDetection::Continuous) {
    btVector3 c;
    btScalar r;
    b.getCollisionShape()->getBoundingSphere(c, r);
    if (im.compound.getNumChildShapes() == 0) r = 0.1f;
    // Sweeping starts when a step moves the body further than half its bounding radius, and uses a
    // smaller inner sphere. Example: r = 0.5 gives a threshold of 0.25 and a sphere of 0.2. A
    // threshold of 0 turns sweeping off.
    b.setCcdMotionThreshold(r * 0.5f);
    b.setCcdSweptSphereRadius(r * 0.4f);
  } else {
    b.setCcdMotionThreshold(0);
  }
}

// These setters take effect at once; a direct write to the field waits for the next ApplySettings,
// such as the one in AddForce.
void Rigidbody::setKinematic(bool k) { isKinematic = k; ApplySettings(); }
void Rigidbody::setUseGravity(bool g) { useGravity = g; ApplySettings(); }
void Rigidbody::setConstraints(int c) { constraints = c; ApplySettings(); }
void Rigidbody::setMass(float m) { mass = m; ApplySettings(); }
void Rigidbody::setCollisionDetection(CollisionDetection d) { collisionDetection = d; ApplySettings(); }

Vec3 Rigidbody::velocity() const {
  return impl_ && impl_->body ? FromBt(impl_->body->getLinearVelocity()) : Vec3(0.0f);
}
void Rigidbody::setVelocity(const Vec3& v) {
  if (!impl_ || !impl_->body || isKinematic) return;
  // The linear factor is 0 on frozen axes, so they get no velocity. Waking the body matters
  // because a sleeping one isn't moved.
  impl_->body->setLinearVelocity(ToBt(v) * impl_->body->getLinearFactor());
  impl_->body->activate(true);
}
Vec3 Rigidbody::angularVelocity() const {
  return impl_ && impl_->body ? FromBt(impl_->body->getAngularVelocity()) : Vec3(0.0f);
}
void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (!impl_ || !impl_->body || isKinematic) return;
  btVector3 x = ToBt(w) * impl_->body->getAngularFactor();
  // Caps the speed but keeps the axis: 10 radians/s with a limit of 7 becomes 7 around the same
  // axis.
  if (x.length() > maxAngularVelocity) x = x.normalized() * maxAngularVelocity;
  impl_->body->setAngularVelocity(x);
  impl_->body->activate(true);
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
  if (!impl_ || !impl_->body || isKinematic) return;
  btRigidBody& b = *impl_->body;
  // Brings in a mass or constraint written directly to its field, so that this force already acts
  // on the new value.
  ApplySettings();
  b.activate(true);
  const btVector3 v = ToBt(f);
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(v); break;
    // Multiplying by mass cancels Bullet's later division, so the acceleration doesn't depend on
    // it. Force and Acceleration build up until the step, while Impulse and VelocityChange alter
    // the velocity now: an impulse of 10 on 2 kg adds 5 units/s.
    case ForceMode::Acceleration: b.applyCentralForce(v * std::max(1e-4f, mass)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + v * b.getLinearFactor()); break;
  }
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
  if (!impl_ || !impl_->body || isKinematic) return;
  btRigidBody& b = *impl_->body;
  ApplySettings();
  b.activate(true);
  const btVector3 v = ToBt(t);
  switch (mode) {
    case ForceMode::Force: b.applyTorque(v); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(v); break;
    case ForceMode::Acceleration:
      // Adds one fixed step's worth of spin straight away, which leaves inertia out: 5 radians/s²
      // at a step of 0.02 adds 0.1 radians/s.
      b.setAngularVelocity(b.getAngularVelocity() + v * b.getAngularFactor() * Time::fixedDeltaTime());
      break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + v * b.getAngularFactor()); break;
  }
}

void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
  if (!impl_ || !impl_->body || isKinematic) return;
  btRigidBody& b = *impl_->body;
  ApplySettings();
  b.activate(true);
  // Bullet takes the lever arm from the centre of mass, not a world point. A force through the
  // centre gives no spin.
  const btVector3 rel = ToBt(worldPoint) - b.getCenterOfMassPosition();
  const float m = std::max(1e-4f, mass);
  switch (mode) {
    case ForceMode::Force: b.applyForce(ToBt(f), rel); break;
    case ForceMode::Acceleration: b.applyForce(ToBt(f * m), rel); break;
    case ForceMode::Impulse: b.applyImpulse(ToBt(f), rel); break;
    // The mass factor makes the linear change equal f, but the spin it causes still depends on the
    // body's inertia.
    case ForceMode::VelocityChange: b.applyImpulse(ToBt(f * m), rel); break;
  }
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  if (!impl_ || !impl_->body) return Vec3(0.0f);
  const btRigidBody& b = *impl_->body;
  return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

// Only stores the goal, so a second call before the step replaces the first. It works before the
// body exists, since the goal lives in Impl.
void Rigidbody::MovePosition(const Vec3& p) {
  if (!impl_) impl_ = std::make_unique<Impl>();
  impl_->hasMovePos = true;
  impl_->movePos = p;
}
void Rigidbody::MoveRotation(const Quat& q) {
  if (!impl_) impl_ = std::make_unique<Impl>();
  impl_->hasMoveRot = true;
  impl_->moveRot = Normalize(q);
}
// Reads the simulated pose while there is a body, which can differ from the transform between
// syncs.
Vec3 Rigidbody::position() const {
  return impl_ && impl_->body ? FromBt(impl_->body->getWorldTransform().getOrigin()) : transform().position();
}
Quat Rigidbody::rotation() const {
  return impl_ && impl_->body ? Normalize(FromBt(impl_->body->getWorldTransform().getRotation()))
                              : transform().rotation();
}
bool Rigidbody::IsSleeping() const { return impl_ && impl_->body && !impl_->body->isActive(); }
void Rigidbody::WakeUp() {
  if (impl_ && impl_->body) impl_->body->activate(true);
}

// ---- SpringJoint ----

void SpringJoint::OnEnable() {
  if (auto* w = PhysicsWorld::Get()) w->AddJoint(*this);
}
void SpringJoint::OnDisable() {
  if (auto* w = PhysicsWorld::Get()) w->RemoveJoint(*this);
}

// Measures the gap between the two anchors in world space and, when it is outside the allowed
// range, applies a damped spring force at both ends. Inside the range neither spring nor damper
// acts.
void SpringJoint::Apply() {
  auto* self = GetComponent<Rigidbody>();
  if (!self || !self->isActiveAndEnabled()) return;
  const Vec3 p = self->position() + self->rotation() * anchor;
  Rigidbody* other = connectedBody.get();
  const Vec3 q = other ? other->position() + other->rotation() * connectedAnchor : connectedAnchor;
  const Vec3 d = p - q;
  const float len = glm::length(d);
  // Anchors at the same point give no direction, and dividing by the length would produce invalid
  // numbers.
  if (len < 1e-6f) return;
  const Vec3 dir = d / len;
  // Signed distance outside the range. With limits 1 and 3, a length of 3.5 gives 0.5 (pull in),
  // 0.6 gives -0.4 (push apart) and 2 gives 0.
  float stretch = 0;
  if (len > maxDistance) stretch = len - maxDistance;
  else if (len < minDistance) stretch = len - minDistance;
  if (stretch == 0) return;
  const Vec3 rel = self->GetPointVelocity(p) - (other ? other->GetPointVelocity(q) : Vec3(0.0f));
  // dir points from the connected anchor to this body's. Example: spring 10, stretch 0.5, damper
  // 0.2 and parting at 1 unit/s give -5 - 0.2 = -5.2, a pull back toward the other anchor.
  const Vec3 f = dir * (-spring * stretch - damper * glm::dot(rel, dir));
  self->AddForceAtPosition(f, p);
  // The opposite force keeps total momentum unchanged between two dynamic bodies; a kinematic one
  // ignores its share.
  if (other) other->AddForceAtPosition(-f, q);
}

// ---- Collision ----

Object& Collision::object() const { return collider->object(); }
// Needs a filled-in notice: collider is null by default and is dereferenced unchecked, as in
// object().
Transform& Collision::transform() const { return collider->transform(); }

// ---- registration ----

template <class T>
static void ColliderFields(TypeBuilder<T>& t) {
  t.field("isTrigger", &T::isTrigger);
  t.field("center", &T::center);
  t.field("material", &T::material);
}

TWK_COMPONENT(BoxCollider) {
  ColliderFields(t);
  t.field("size", &BoxCollider::size);
}
TWK_COMPONENT(SphereCollider) {
  ColliderFields(t);
  t.field("radius", &SphereCollider::radius);
}
TWK_COMPONENT(CapsuleCollider) {
  ColliderFields(t);
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
  t.field("direction", &CapsuleCollider::direction);
}
TWK_COMPONENT(MeshCollider) {
  ColliderFields(t);
  // Writing these two fields doesn't raise the version, so ShapeChanged notices a new mesh only
  // after Touch or SetMesh.
  t.field("vertices", &MeshCollider::vertices);
  t.field("triangles", &MeshCollider::triangles);
}
TWK_COMPONENT(Rigidbody) {
  // These are the plain fields, not the setters, so a value written through them reaches Bullet
  // with the next ApplySettings.
  t.field("mass", &Rigidbody::mass);
  t.field("drag", &Rigidbody::drag);
  t.field("angularDrag", &Rigidbody::angularDrag);
  t.field("useGravity", &Rigidbody::useGravity);
  t.field("isKinematic", &Rigidbody::isKinematic);
  t.field("interpolation", &Rigidbody::interpolation);
  t.field("collisionDetection", &Rigidbody::collisionDetection);
  t.field("constraints", &Rigidbody::constraints);
  t.field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
}
TWK_COMPONENT(SpringJoint) {
  // Apply reads all of these afresh on each call and caches none, so a change acts from the next
  // step.
  t.field("connectedBody", &SpringJoint::connectedBody);
  t.field("anchor", &SpringJoint::anchor);
  t.field("connectedAnchor", &SpringJoint::connectedAnchor);
  t.field("spring", &SpringJoint::spring);
  t.field("damper", &SpringJoint::damper);
  t.field("minDistance", &SpringJoint::minDistance);
  t.field("maxDistance", &SpringJoint::maxDistance);
}

}  // namespace eng
