#pragma once
// 3D physics on Bullet: colliders, rigid bodies, a spring joint, contact and trigger notices,
// and scene queries. Units: world units, seconds, kilograms; linear velocities in units/s,
// angular velocities in radians/s. See docs/physics.md for layers, notices and query rules.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class btCollisionObject;
class btCollisionShape;

namespace eng {

class Rigidbody;
class PhysicsWorld;

enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };
enum class CombineMode { Average = 0, Minimum = 1, Maximum = 2, Multiply = 3 };
// Whether a query reports trigger colliders.
enum class QueryTriggers { Hit = 0, Ignore = 1 };

inline constexpr int kAllLayers = -1;
// Every layer but "Ignore Raycast" (2).
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);

struct PhysicsMaterial {
  float friction = 0.6f;    // 0..1
  float bounciness = 0.0f;  // 0..1
  CombineMode frictionCombine = CombineMode::Average;
  CombineMode bounceCombine = CombineMode::Average;
  template <class B> static void Describe(B& b) {
    b.field("friction", &PhysicsMaterial::friction);
    b.field("bounciness", &PhysicsMaterial::bounciness);
    b.field("frictionCombine", &PhysicsMaterial::frictionCombine);
    b.field("bounceCombine", &PhysicsMaterial::bounceCombine);
  }
};

// Combines two material values by the stronger of the two modes (Average < Minimum < Multiply < Maximum).
float CombineMaterial(float a, CombineMode ma, float b, CombineMode mb);

// Base of the 3D colliders. A collider belongs to the nearest enabled Rigidbody up its hierarchy
// (found when it is enabled) and then moves with it and reports through it.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;
  bool isTrigger = false;
  Vec3 center{0.0f};  // local offset of the shape
  PhysicsMaterial material;

  bool trigger() const { return isTrigger; }
  void setTrigger(bool t);
  // The body this collider belongs to, or null.
  Rigidbody* attachedRigidbody() const { return body_; }
  // World-space bounds of the shape (empty at the position while disabled).
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- engine use ----
  virtual std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const = 0;
  // True when the shape's parameters changed since it was built.
  virtual bool ShapeChanged() const = 0;
  virtual void MarkShapeBuilt() = 0;
  // A collider moved by a character motor (a kinematic body of its own).
  void setCharacter(bool c) { character_ = c; }
  bool character() const { return character_; }
  btCollisionObject* standaloneObject() const { return object_.get(); }
  btCollisionShape* shape() const { return shape_.get(); }
  bool inWorld() const { return inWorld_; }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  Rigidbody* body_ = nullptr;
  int childIndex_ = -1;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // triggers and colliders without a body
  Vec3 builtScale_{1.0f};
  Vec3 syncedPos_{0.0f};
  Quat syncedRot_{1, 0, 0, 0};
  int syncedLayer_ = -1;
  bool builtTrigger_ = false;
  bool inWorld_ = false;
  bool character_ = false;
};

class BoxCollider final : public Collider {
 public:
  Vec3 size{1.0f};
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
  bool ShapeChanged() const override { return size != built_; }
  void MarkShapeBuilt() override { built_ = size; }

 private:
  Vec3 built_{-1.0f};
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
  bool ShapeChanged() const override { return radius != built_; }
  void MarkShapeBuilt() override { built_ = radius; }

 private:
  float built_ = -1;
};

// Height includes both caps; direction 0 = x, 1 = y, 2 = z.
class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
  bool ShapeChanged() const override { return radius != builtR_ || height != builtH_ || direction != builtD_; }
  void MarkShapeBuilt() override { builtR_ = radius; builtH_ = height; builtD_ = direction; }

 private:
  float builtR_ = -1, builtH_ = -1;
  int builtD_ = -1;
};

// A triangle mesh in local coordinates. On a non-kinematic body it collides as the convex hull of
// its vertices.
class MeshCollider final : public Collider {
 public:
  ~MeshCollider() override;
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
  // Replaces the mesh (meshes built at run time); takes effect at once.
  void SetMesh(std::vector<Vec3> verts, std::vector<int> tris);
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
  bool ShapeChanged() const override { return version_ != builtVersion_; }
  void MarkShapeBuilt() override { builtVersion_ = version_; }
  void Touch() { ++version_; }

 private:
  struct MeshData;
  mutable std::shared_ptr<MeshData> data_;
  int version_ = 0, builtVersion_ = -1;
};

enum class Interpolation { None = 0, Interpolate = 1, Extrapolate = 2 };
enum class CollisionDetection { Discrete = 0, Continuous = 1 };
// Frozen axes, combinable.
enum RigidbodyConstraints : int {
  FreezeNone = 0,
  FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8,
  FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64,
  FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126,
};

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;
  float mass = 1.0f;                 // kg
  float drag = 0.0f;                 // linear damping, 1/s
  float angularDrag = 0.05f;         // angular damping, 1/s
  bool useGravity = true;
  bool isKinematic = false;
  Interpolation interpolation = Interpolation::None;  // rendering only: no effect on the simulation
  CollisionDetection collisionDetection = CollisionDetection::Discrete;
  int constraints = FreezeNone;
  float maxAngularVelocity = 7.0f;   // radians/s

  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);
  void setKinematic(bool k);
  void setUseGravity(bool g);
  void setConstraints(int c);
  void setMass(float m);
  void setCollisionDetection(CollisionDetection d);

  void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  // Velocity of the body at a world point.
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  // Kinematic bodies: reach this pose by the end of the next physics step, pushing dynamic bodies.
  // On a dynamic body they teleport.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);
  Vec3 position() const;
  Quat rotation() const;
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- engine use ----
  const std::vector<Collider*>& colliders() const { return colliders_; }

 private:
  friend class PhysicsWorld;
  friend class Collider;
  struct Impl;
  void ApplySettings();
  std::unique_ptr<Impl> impl_;
  std::vector<Collider*> colliders_;  // solid colliders in the compound, by child index
  std::vector<Collider*> carried_;    // triggers with their own objects that follow the body
  bool inWorld_ = false;
};

// Pulls its body's anchor toward the connected anchor when their distance leaves
// [minDistance, maxDistance].
class SpringJoint : public Component {
 public:
  Handle<Rigidbody> connectedBody;
  Vec3 anchor{0.0f};           // local to this body
  Vec3 connectedAnchor{0.0f};  // world space; local to connectedBody when there is one
  float spring = 10.0f;        // N per unit of stretch
  float damper = 0.2f;         // N per unit/s along the spring
  float minDistance = 0.0f;
  float maxDistance = 0.0f;

  void OnEnable() override;
  void OnDisable() override;
  // Applies the spring force for one step (called by the world before the simulation).
  void Apply();
};

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // from the other collider toward this one
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A collision notice, seen from one side: `collider` is the other side's collider.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the other side's body, or null
  Collider* thisCollider = nullptr;
  std::vector<ContactPoint> contacts;
  Vec3 relativeVelocity{0.0f};  // the other side's velocity minus this side's, before the step
  Object& object() const;
  Transform& transform() const;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0;
  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
  Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

using IgnoreSet = std::span<Collider* const>;

// Scene queries and world settings. Layer masks select by the collider's object layer. A query
// never reports a collider it starts inside or one in `ignore`; a zero direction reports nothing.
// Queries see poses as of the last physics step or SyncTransforms.
struct Physics {
  static Vec3 gravity();
  static void setGravity(const Vec3& g);

  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Hit,
                      IgnoreSet ignore = {});
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Hit);
  // Every hit along the ray, nearest first, one per collider.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Hit, IgnoreSet ignore = {});
  static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask = kDefaultRaycastLayers,
                       QueryTriggers triggers = QueryTriggers::Hit, IgnoreSet ignore = {});
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::Hit, IgnoreSet ignore = {});
  // point1, point2: centres of the two caps.
  static bool CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                          RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                          QueryTriggers triggers = QueryTriggers::Hit, IgnoreSet ignore = {});
  static bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                      const Quat& orientation = kQuatIdentity, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Hit,
                      IgnoreSet ignore = {});
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Hit, IgnoreSet ignore = {});
  static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& orientation = kQuatIdentity, int layerMask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::Hit, IgnoreSet ignore = {});
  static std::vector<Collider*> OverlapCapsule(const Vec3& point1, const Vec3& point2, float radius,
                                               int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Hit,
                                               IgnoreSet ignore = {});

  // Layer collision matrix (all pairs collide by default).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);
  // Pushes transform changes made since the last step to the physics world.
  static void SyncTransforms();
};

}  // namespace eng
