#pragma once
// A headless arena for enemies: the player fixture's level (project, player template, game
// manager, input facade), a main camera that the active range and the on-screen test read, and
// greybox enemies built in code or from their templates. One frame is one physics step of 0.02 s.
#include "../player/player_fixture.h"
#include "engine/anim/animator.h"
#include "engine/render/components.h"
#include "game/enemies/enemy_base.h"

#include <string>

namespace twk::test {

inline constexpr int kGroundMask = 8705;      // layers 0, 9, 13: what enemies stand on
inline constexpr int kEnemyCollides = 58113;  // those, 8, the player (14) and characters (15)

class EnemyTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    GameManager::instance->soundPrefab = "One Shot Sound";
    cameraObj = rt->CreateObject("Main Camera");
    cameraObj->setTag("MainCamera");
    camera = cameraObj->AddComponent<eng::Camera>();
    cameraObj->transform().SetPositionAndRotation(eng::Vec3(0, 6, -14), eng::Euler(20, 0, 0));
    // Enemies back away from the bear for half a second after it was last hurt, and a fresh bear
    // counts as hurt at time 0: start past that window.
    Step(30);
  }

  // A plain enemy of type T on a capsule (height 1, centre 0.5 above the feet at `feet`), with a
  // model whose first child draws, an attack trigger and a death trigger. Its first frame is run.
  template <class T = EnemyBase>
  T* Make(const eng::Vec3& feet, float yaw = 0, bool start = true) {
    eng::Object* o = rt->CreateObject("Enemy");
    o->SetActive(false);
    o->setTag("Enemy");
    o->setLayer(15);
    o->transform().SetPositionAndRotation(feet + eng::Vec3(0, 0.51f, 0), eng::AngleAxis(yaw, eng::kVec3Up));
    auto* cap = o->AddComponent<eng::CapsuleCollider>();
    cap->radius = 0.4f;
    cap->height = 1.0f;
    auto* m = o->AddComponent<eng::CharacterMotor>();
    m->stableGroundLayers = kGroundMask;
    m->collidableLayers = kEnemyCollides;
    auto* rb = o->AddComponent<eng::Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    eng::Object* model = rt->CreateObject("Model", o);
    model->transform().setLocalPosition(eng::Vec3(0, -0.5f, 0));
    model->AddComponent<eng::Animator>()->controller = "enemy";
    eng::Object* bodyPart = rt->CreateObject("Body", model);
    bodyPart->transform().setLocalPosition(eng::Vec3(0, 0.5f, 0));
    bodyPart->AddComponent<eng::MeshFilter>();
    bodyPart->AddComponent<eng::MeshRenderer>();
    eng::Object* attack = rt->CreateObject("Attack Trigger", o);
    auto* at = attack->AddComponent<eng::SphereCollider>();
    at->isTrigger = true;
    at->radius = 0.6f;
    eng::Object* head = rt->CreateObject("Death Trigger", o);
    head->transform().setLocalPosition(eng::Vec3(0, 0.75f, 0));
    auto* ht = head->AddComponent<eng::BoxCollider>();
    ht->isTrigger = true;
    ht->size = eng::Vec3(1, 0.4f, 1);
    T* e = o->AddComponent<T>();
    e->deathFX = "Enemy Poof";
    o->SetActive(true);
    if (start) Step();
    return e;
  }

  // An enemy from its template, its feet at `feet`.
  template <class T>
  T* FromTemplate(const std::string& name, const eng::Vec3& centre, float yaw = 0) {
    eng::Object* o = rt->Instantiate(name, centre, eng::AngleAxis(yaw, eng::kVec3Up));
    EXPECT_NE(o, nullptr) << name;
    return o ? o->GetComponent<T>() : nullptr;
  }

  // The camera's place: the active range and the respawn are measured from it.
  void CameraAt(const eng::Vec3& p) { cameraObj->transform().setPosition(p); }
  void LookAt(const eng::Vec3& p) { cameraObj->transform().LookAt(p); }
  // Steps until the predicate holds (at most n); false when it never does.
  template <class F>
  bool StepUntil(F&& f, int n = 500) {
    for (int i = 0; i < n; ++i) {
      if (f()) return true;
      Step();
    }
    return f();
  }
  float Now() const { return static_cast<float>(eng::Time::time()); }
  static eng::Vec3 Flat(const eng::Vec3& v) { return eng::Vec3(v.x, 0, v.z); }
  static float FlatDist(const eng::Vec3& a, const eng::Vec3& b) { return glm::length(Flat(a - b)); }

  eng::Object* cameraObj = nullptr;
  eng::Camera* camera = nullptr;
};

}  // namespace twk::test
