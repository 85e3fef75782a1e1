#pragma once
// 2D physics on Box2D in the world's x-y plane: bodies (position, velocity) and colliders with
// trigger enter and exit notices. The 2D step runs after the 3D simulation and its notices.
#include "engine/core/component.h"
#include "engine/core/module.h"
#include "engine/math/math.h"

#include <memory>
#include <vector>

class b2Body;
class b2Fixture;
class b2Shape;

namespace eng {

class Runtime;
class Rigidbody2D;

enum class BodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;
  bool isTrigger = false;
  Vec2 offset{0.0f};
  Rigidbody2D* attachedRigidbody() const { return body_; }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  virtual std::unique_ptr<b2Shape> MakeShape(const Vec2& center, const Vec2& scale) const = 0;

 private:
  friend class PhysicsWorld2D;
  Rigidbody2D* body_ = nullptr;
  b2Body* own_ = nullptr;  // static body of a collider without a Rigidbody2D
  b2Fixture* fixture_ = nullptr;
  Vec2 synced_{0.0f};
  bool inWorld_ = false;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1.0f};
  std::unique_ptr<b2Shape> MakeShape(const Vec2& center, const Vec2& scale) const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  std::unique_ptr<b2Shape> MakeShape(const Vec2& center, const Vec2& scale) const override;
};

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;
  BodyType2D bodyType = BodyType2D::Dynamic;
  float gravityScale = 1.0f;
  float mass = 1.0f;

  Vec2 position() const;
  void setPosition(const Vec2& p);  // teleports; the transform's x and y follow
  void MovePosition(const Vec2& p) { setPosition(p); }
  Vec2 velocity() const;
  void setVelocity(const Vec2& v);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld2D;
  b2Body* body_ = nullptr;
  Vec2 written_{0.0f};
};

class PhysicsWorld2D final : public Module {
 public:
  explicit PhysicsWorld2D(Runtime& rt);
  ~PhysicsWorld2D() override;
  static PhysicsWorld2D* Get();
  int order() const override { return -5; }  // its step follows the 3D world's
  const char* name() const override { return "physics2d"; }
  void FixedSimulate() override;

  Vec2 gravity() const;
  void setGravity(const Vec2& g);

  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);
  void AddBody(Rigidbody2D& b);
  void RemoveBody(Rigidbody2D& b);
  void Step(float dt);

 private:
  struct Impl;
  void Attach(Collider2D& c);
  void Detach(Collider2D& c);
  std::unique_ptr<Impl> impl_;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
};

}  // namespace eng
