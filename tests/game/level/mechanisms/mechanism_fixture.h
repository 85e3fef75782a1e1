#pragma once
// Shared scaffolding of the level-mechanism tests: the bear's headless level (real assets, a game
// manager), with small builders for named scene objects, a stand-in "Player" collider that
// touches triggers where it is put, and the camera rig and cinematic player when a test needs them.
// One frame is one physics step of 0.02 s.
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/player/player_fixture.h"

#include <cmath>
#include <string>

namespace twk::test {

class MechanismTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    eng::Random::Seed(7);
  }

  // Builds an inactive object, lets `fill` add components, then activates it.
  template <class F>
  eng::Object* Make(const std::string& name, const eng::Vec3& pos, F&& fill, eng::Object* parent = nullptr) {
    eng::Object* o = rt->CreateObject(name, parent);
    o->SetActive(false);
    o->transform().setLocalPosition(pos);
    fill(*o);
    o->SetActive(true);
    return o;
  }
  eng::Object* Empty(const std::string& name, const eng::Vec3& pos = eng::Vec3(0.0f), eng::Object* parent = nullptr) {
    return Make(name, pos, [](eng::Object&) {}, parent);
  }
  // A component of type T on a new object.
  template <class T>
  T* With(const std::string& name, const eng::Vec3& pos = eng::Vec3(0.0f), eng::Object* parent = nullptr) {
    T* out = nullptr;
    Make(name, pos, [&](eng::Object& o) { out = o.AddComponent<T>(); }, parent);
    return out;
  }
  // A kinematic box tagged "Player" (no PlayerController): moved by hand, it enters and leaves
  // triggers at the next physics step.
  eng::Object* Toucher(const eng::Vec3& pos) {
    return Make("Toucher", pos, [](eng::Object& o) {
      o.setTag("Player");
      o.AddComponent<eng::BoxCollider>()->size = eng::Vec3(0.6f);
      o.AddComponent<eng::Rigidbody>()->isKinematic = true;
    });
  }
  eng::Object* Rig() { return rt->Instantiate("Camera Rig"); }
  CinematicManager* Cinematics() {
    auto* cm = With<CinematicManager>("Cinematics");
    CinematicManager::instance = cm;
    return cm;
  }
  void Seconds(float s) { Step(int(std::lround(s / kStep))); }
};

}  // namespace twk::test
