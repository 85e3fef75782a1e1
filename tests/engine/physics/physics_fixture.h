/*
 * Sets up a started runtime and the pieces physics tests build scenes from. Each object is
 * assembled while inactive by Make, which Box and Ball call with a single collider, and Steps then
 * lets simulated time pass. A NoticeLog added to an object turns the callbacks it receives into
 * short strings that a test can count or compare in order.
 */
#pragma once
// Small scene builders shared by the physics tests.
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/physics/world.h"
#include "support/fixture.h"

#include <string>
#include <vector>

namespace twk::test {

// Records every physics notice its object receives as "kind:other".
class NoticeLog : public eng::Component {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(eng::Collider& o) override { events.push_back("TE:" + o.name()); }
  void OnTriggerStay(eng::Collider& o) override { events.push_back("TS:" + o.name()); }
  void OnTriggerExit(eng::Collider& o) override { events.push_back("TX:" + o.name()); }
  void OnCollisionEnter(const eng::Collision& c) override {
    events.push_back("CE:" + c.collider->name());
    // The whole collision is kept, not just the name, and the next enter overwrites it.
    lastEnter = c;
  }
  void OnCollisionStay(const eng::Collision& c) override { events.push_back("CS:" + c.collider->name()); }
  void OnCollisionExit(const eng::Collision& c) override { events.push_back("CX:" + c.collider->name()); }
  // Matches whole strings, so Count("TE:wall") skips "TX:wall" and "TE:wall2".
  int Count(const std::string& e) const {
    int n = 0;
    for (auto& x : events) n += x == e;
    return n;
  }
  eng::Collision lastEnter;
};

class PhysicsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start(true);
    world = rt->module<eng::PhysicsWorld>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so tests can use world
    // unchecked.
    ASSERT_NE(world, nullptr);
  }
  // An object made inactive, configured by f, then activated (its components enable with their
  // final fields).
  template <class F>
  eng::Object* Make(const std::string& name, const eng::Vec3& pos, F&& f, eng::Object* parent = nullptr) {
    eng::Object* o = rt->CreateObject(name, parent);
    o->SetActive(false);
    o->transform().setPosition(pos);
    f(*o);
    o->SetActive(true);
    return o;
  }
  eng::Object* Box(const std::string& name, const eng::Vec3& pos, const eng::Vec3& size, bool trigger = false,
                   int layer = 0, eng::Object* parent = nullptr) {
    return Make(name, pos, [&](eng::Object& o) {
      o.setLayer(layer);
      auto* b = o.AddComponent<eng::BoxCollider>();
      b->size = size;
      b->isTrigger = trigger;
    }, parent);
  }
  eng::Object* Ball(const std::string& name, const eng::Vec3& pos, float r, bool body, bool kinematic = false,
                    bool trigger = false) {
    return Make(name, pos, [&](eng::Object& o) {
      auto* s = o.AddComponent<eng::SphereCollider>();
      s->radius = r;
      s->isTrigger = trigger;
      // kinematic has an effect only together with body; without a body the ball is a bare
      // collider.
      if (body) o.AddComponent<eng::Rigidbody>()->isKinematic = kinematic;
    });
  }
  // Fifty steps make one simulated second.
  void Steps(int n) { Frames(n, 0.02f); }

  eng::PhysicsWorld* world = nullptr;
};

}  // namespace twk::test
