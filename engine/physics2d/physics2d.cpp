/*
 * Runs 2D physics on a Box2D world that is kept in step with scene transforms. Enabling a
 * component registers it with the world, which builds a Box2D body or fixture for it; disabling or
 * destroying it takes that out again. Each step pushes moved transforms into Box2D, simulates,
 * writes body positions back and only then calls the trigger handlers. Colliders hang on the
 * nearest registered body at or above their object, or on a static body of their own, so adding or
 * removing a body re-attaches the colliders concerned.
 */
#include "engine/physics2d/physics2d.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace eng {

namespace {
PhysicsWorld2D* g_world2d = nullptr;
Vec2 XY(const Vec3& v) { return {v.x, v.y}; }
// Absolute values, so a mirrored object still gives positive shape extents.
Vec2 Scale2(const Object& o) {
  const Vec3 s = glm::abs(o.transform().lossyScale());
  return {s.x, s.y};
}
}  // namespace

// Contact listener that queues trigger changes. Box2D is locked during its callbacks and bodies or
// fixtures can't be created or destroyed there, so handlers have to wait until the step is over.
struct PhysicsWorld2D::Impl : b2ContactListener {
  b2World world{b2Vec2(0, -9.81f)};
  struct Pending {
    bool enter;
    Handle<Collider2D> a, b;
  };
  std::vector<Pending> pending;
  bool removing = false;
  void Note(b2Contact* c, bool enter) {
    if (removing) return;  // taking a collider out sends no exit
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    // Only pairs with at least one sensor are queued; solid contacts give no notice.
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    auto* a = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
    if (a && b) pending.push_back({enter, a, b});
  }
  void BeginContact(b2Contact* c) override { Note(c, true); }
  void EndContact(b2Contact* c) override { Note(c, false); }
};

PhysicsWorld2D::PhysicsWorld2D(Runtime&) : impl_(std::make_unique<Impl>()) {
  g_world2d = this;
  impl_->world.SetContactListener(impl_.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
  impl_->removing = true;
  // Colliders go first, so RemoveBody finds none to attach again. Both loops walk copies because
  // the calls erase from the member lists.
  for (Collider2D* c : std::vector<Collider2D*>(colliders_)) Detach(*c);
  for (Rigidbody2D* b : std::vector<Rigidbody2D*>(bodies_)) RemoveBody(*b);
  if (g_world2d == this) g_world2d = nullptr;
}

PhysicsWorld2D* PhysicsWorld2D::Get() { return g_world2d; }
Vec2 PhysicsWorld2D::gravity() const {
  const b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}
void PhysicsWorld2D::setGravity(const Vec2& g) { impl_->world.SetGravity(b2Vec2(g.x, g.y)); }

void PhysicsWorld2D::AddBody(Rigidbody2D& b) {
  if (b.body_) return;
  b2BodyDef d;
  d.type = b.bodyType == BodyType2D::Static ? b2_staticBody : b.bodyType == BodyType2D::Kinematic ? b2_kinematicBody
                                                                                                : b2_dynamicBody;
  const Vec2 p = XY(b.transform().position());
  d.position.Set(p.x, p.y);
  d.gravityScale = b.gravityScale;
  // Rotation stays locked, in line with Step, which copies back only x and y.
  d.fixedRotation = true;
  b.body_ = impl_->world.CreateBody(&d);
  b.written_ = p;
  bodies_.push_back(&b);
  // Colliders already in the world may now have a nearer body. This runs after body_ is set, since
  // Attach skips bodies without one.
  for (Collider2D* c : b.object().GetComponentsInChildren<Collider2D>())
    if (c->inWorld_) {
      Detach(*c);
      Attach(*c);
    }
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D& b) {
  if (!b.body_) return;
  // Collected up front, because Detach clears body_ and erases from colliders_.
  std::vector<Collider2D*> mine;
  for (Collider2D* c : colliders_)
    if (c->body_ == &b) mine.push_back(c);
  for (Collider2D* c : mine) Detach(*c);
  impl_->world.DestroyBody(b.body_);
  b.body_ = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
  // With b.body_ now null, Attach passes this body over and picks one further up or a static body.
  for (Collider2D* c : mine) Attach(*c);
}

void PhysicsWorld2D::AddCollider(Collider2D& c) {
  if (!c.inWorld_) Attach(c);
}
void PhysicsWorld2D::RemoveCollider(Collider2D& c) {
  if (c.inWorld_) Detach(c);
}

void PhysicsWorld2D::Attach(Collider2D& c) {
  c.body_ = nullptr;
  for (Object* o = &c.object(); o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->body_) {
      c.body_ = rb;
      break;
    }
  b2Body* body = nullptr;
  Vec2 center = c.offset;
  const Vec2 pos = XY(c.transform().position());
  if (c.body_) {
    body = c.body_->body_;
    // Fixture centre relative to the body: a body at (2, 0), a collider at (3, 1) and an offset of
    // (0.5, 0) give (1.5, 1).
    center = pos - XY(c.body_->transform().position()) + c.offset;
  } else {
    b2BodyDef d;
    d.type = b2_staticBody;
    d.position.Set(pos.x, pos.y);
    c.own_ = body = impl_->world.CreateBody(&d);
  }
  auto shape = c.MakeShape(center, Scale2(c.object()));
  b2FixtureDef fd;
  // CreateFixture clones the shape, so the local one may be freed on return.
  fd.shape = shape.get();
  fd.isSensor = c.isTrigger;
  fd.density = 1;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.fixture_ = body->CreateFixture(&fd);
  c.synced_ = pos;
  c.inWorld_ = true;
  colliders_.push_back(&c);
}

void PhysicsWorld2D::Detach(Collider2D& c) {
  // Destroying a touching fixture makes Box2D call EndContact at once; the flag mutes that. The
  // old value is restored, not false, so that the destructor's own setting survives.
  const bool was = impl_->removing;
  impl_->removing = true;
  // Destroying the collider's own body takes its fixture along.
  if (c.own_) impl_->world.DestroyBody(c.own_);
  else if (c.fixture_ && c.body_ && c.body_->body_) c.body_->body_->DestroyFixture(c.fixture_);
  impl_->removing = was;
  c.own_ = nullptr;
  c.fixture_ = nullptr;
  c.body_ = nullptr;
  c.inWorld_ = false;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
}

void PhysicsWorld2D::FixedSimulate() { Step(Time::fixedDeltaTime()); }

void PhysicsWorld2D::Step(float dt) {
  for (Rigidbody2D* b : bodies_) {
    const Vec2 p = XY(b->transform().position());
    // A transform that differs from the last written position was moved from outside, so the body
    // is teleported there before simulating.
    if (p != b->written_) b->setPosition(p);
    b->body_->SetGravityScale(b->gravityScale);
  }
  // Only colliders with their own static body need this; the others are carried by their
  // rigidbody.
  for (Collider2D* c : colliders_)
    if (c->own_) {
      const Vec2 p = XY(c->transform().position());
      if (p != c->synced_) {
        c->own_->SetTransform(b2Vec2(p.x, p.y), 0);
        c->synced_ = p;
      }
    }
  // 8 velocity and 3 position iterations.
  impl_->world.Step(dt, 8, 3);
  for (Rigidbody2D* b : bodies_) {
    const b2Vec2 q = b->body_->GetPosition();
    // Starts from the current position so that z is kept.
    Vec3 t = b->transform().position();
    t.x = q.x;
    t.y = q.y;
    b->transform().setPosition(t);
    // Read back rather than taken from q, so that rounding in the transform does not look like an
    // outside move next step.
    b->written_ = XY(b->transform().position());
  }
  // The queue is emptied before any handler runs, so nothing queued meanwhile disturbs this loop.
  auto events = std::move(impl_->pending);
  impl_->pending.clear();
  for (auto& e : events)
    for (int side = 0; side < 2; ++side) {
      Collider2D* self = side ? e.b.get() : e.a.get();
      Collider2D* other = side ? e.a.get() : e.b.get();
      // Skips the pair if an earlier handler left either handle empty.
      if (!self || !other) continue;
      // The collider's object hears first, then its rigidbody's object if that is a different one.
      std::vector<Object*> targets{&self->object()};
      if (self->attachedRigidbody() && &self->attachedRigidbody()->object() != &self->object())
        targets.push_back(&self->attachedRigidbody()->object());
      for (Object* o : targets) {
        // Handlers may add or remove components, so the walk uses a copied list of handles and
        // tests each before its call.
        std::vector<Handle<Component>> list(o->components().size());
        for (std::size_t i = 0; i < list.size(); ++i) list[i] = o->components()[i].get();
        for (auto& h : list)
          if (h && other->alive()) {
            if (e.enter) h->OnTriggerEnter2D(*other);
            else h->OnTriggerExit2D(*other);
          }
      }
    }
}

// ---- components ----

Collider2D::Collider2D() = default;
Collider2D::~Collider2D() {
  if (inWorld_ && PhysicsWorld2D::Get()) PhysicsWorld2D::Get()->RemoveCollider(*this);
}
void Collider2D::OnEnable() {
  if (auto* w = PhysicsWorld2D::Get()) w->AddCollider(*this);
}
void Collider2D::OnDisable() {
  if (auto* w = PhysicsWorld2D::Get()) w->RemoveCollider(*this);
}
// Harmless after an earlier OnDisable, as RemoveCollider ignores colliders not in the world.
void Collider2D::OnDestroy() { OnDisable(); }

std::unique_ptr<b2Shape> BoxCollider2D::MakeShape(const Vec2& center, const Vec2& scale) const {
  auto s = std::make_unique<b2PolygonShape>();
  // Half extents: size (2, -1) at scale (3, 1) gives (3, 0.5). The minimum keeps the polygon from
  // collapsing at zero size.
  const Vec2 h = glm::max(glm::abs(size) * scale * 0.5f, Vec2(1e-3f));
  s->SetAsBox(h.x, h.y, b2Vec2(center.x, center.y), 0);
  return s;
}

std::unique_ptr<b2Shape> CircleCollider2D::MakeShape(const Vec2& center, const Vec2& scale) const {
  auto s = std::make_unique<b2CircleShape>();
  // A circle can't be stretched, so the larger axis decides: radius 0.5 at scale (2, 3) gives 1.5.
  s->m_radius = std::max(1e-3f, std::abs(radius) * std::max(scale.x, scale.y));
  s->m_p.Set(center.x, center.y);
  return s;
}

Rigidbody2D::~Rigidbody2D() {
  if (body_ && PhysicsWorld2D::Get()) PhysicsWorld2D::Get()->RemoveBody(*this);
}
void Rigidbody2D::OnEnable() {
  if (auto* w = PhysicsWorld2D::Get()) w->AddBody(*this);
}
void Rigidbody2D::OnDisable() {
  if (auto* w = PhysicsWorld2D::Get()) w->RemoveBody(*this);
}
void Rigidbody2D::OnDestroy() { OnDisable(); }

// With a body, this is the Box2D position, which follows a directly moved transform only at the
// next Step.
Vec2 Rigidbody2D::position() const {
  if (!body_) return XY(transform().position());
  const b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}
void Rigidbody2D::setPosition(const Vec2& p) {
  Vec3 t = transform().position();
  t.x = p.x;
  t.y = p.y;
  transform().setPosition(t);
  // Recorded so that Step does not take this move for an outside one.
  written_ = XY(transform().position());
  if (body_) body_->SetTransform(b2Vec2(p.x, p.y), 0);
}
Vec2 Rigidbody2D::velocity() const {
  if (!body_) return Vec2(0.0f);
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}
// Without a body the value is dropped, not stored for later.
void Rigidbody2D::setVelocity(const Vec2& v) {
  if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

TWK_MODULE(PhysicsWorld2D);

TWK_COMPONENT(BoxCollider2D) {
  t.field("isTrigger", &BoxCollider2D::isTrigger);
  t.field("offset", &BoxCollider2D::offset);
  t.field("size", &BoxCollider2D::size);
}
TWK_COMPONENT(CircleCollider2D) {
  t.field("isTrigger", &CircleCollider2D::isTrigger);
  t.field("offset", &CircleCollider2D::offset);
  t.field("radius", &CircleCollider2D::radius);
}
// AddBody reads bodyType when it creates the body, while Step copies gravityScale every time.
TWK_COMPONENT(Rigidbody2D) {
  t.field("bodyType", &Rigidbody2D::bodyType);
  t.field("gravityScale", &Rigidbody2D::gravityScale);
  t.field("mass", &Rigidbody2D::mass);
}

}  // namespace eng
