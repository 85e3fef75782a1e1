#pragma once
// Shared scaffolding of the level-object tests: a headless runtime with its modules, boxes,
// mover bodies and a plain capsule character with a small walking controller.
#include "engine/core/runtime.h"
#include "engine/motor/motor.h"
#include "engine/physics/physics.h"
#include "game/core/fast_math.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace twk::test {

// Gravity 25 while airborne, `wish` as horizontal velocity.
class TestWalker : public eng::Component, public eng::MotorController {
 public:
  eng::CharacterMotor* motor = nullptr;
  eng::Vec3 wish{0.0f};
  float yVelocity = 0;

  void UpdateVelocity(eng::Vec3& v, float dt) override {
    if (motor->IsStableOnGround()) yVelocity = 0;
    else yVelocity -= 25 * dt;
    v = wish + eng::kVec3Up * yVelocity;
  }
};

class LevelTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start(true);
    FastMath::Init();
  }
  // Builds an inactive object, lets `fill` add components, then activates it.
  template <class F>
  eng::Object* Make(const std::string& name, const eng::Vec3& pos, F&& fill, eng::Object* parent = nullptr) {
    eng::Object* o = rt->CreateObject(name, parent);
    o->SetActive(false);
    o->transform().setPosition(pos);
    fill(*o);
    o->SetActive(true);
    return o;
  }
  eng::Object* Box(const eng::Vec3& center, const eng::Vec3& size, bool trigger = false) {
    return Make("box", center, [&](eng::Object& o) {
      auto* b = o.AddComponent<eng::BoxCollider>();
      b->size = size;
      b->isTrigger = trigger;
    });
  }
  // A platform slab with a kinematic body, a mover and the platform component T.
  template <class T, class F>
  T* Platform(const eng::Vec3& pos, F&& setup, eng::Object* parent = nullptr, const eng::Vec3& size = {4, 0.5f, 4}) {
    T* out = nullptr;
    Make("platform", pos, [&](eng::Object& o) {
      o.setLayer(9);
      o.AddComponent<eng::BoxCollider>()->size = size;
      o.AddComponent<eng::Rigidbody>()->isKinematic = true;
      o.AddComponent<eng::PhysicsMover>();
      out = o.AddComponent<T>();
      setup(*out);
    }, parent);
    return out;
  }
  TestWalker* Walker(const eng::Vec3& pos, const std::string& tag = "Player") {
    TestWalker* w = nullptr;
    Make("walker", pos, [&](eng::Object& o) {
      o.setTag(tag);
      o.setLayer(14);
      o.AddComponent<eng::CapsuleCollider>();  // radius 0.5, height 2
      auto* m = o.AddComponent<eng::CharacterMotor>();
      w = o.AddComponent<TestWalker>();
      w->motor = m;
      m->setController(w);
    });
    return w;
  }
  void Steps(int n) { Frames(n, 0.02f); }
  static eng::Vec3 Pos(const eng::Component* c) { return c->transform().position(); }
};

}  // namespace twk::test
