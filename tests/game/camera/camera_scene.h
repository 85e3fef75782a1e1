#pragma once
// A headless scene with the real camera rig template, the input facade and a player (a kinematic
// sphere tagged "Player" on layer 14), for the camera tests.
#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/core/twk_input.h"
#include "game/player/player_controller.h"
#include "support/fixture.h"

#include <string>

namespace twk::test {

class CameraSceneTest : public RuntimeTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    RuntimeTest::SetUp();
    CopyShippedAssets({"templates", "input"});
  }

  // The runtime, the facade, the player at `playerPos` and the rig; no frame has run yet.
  void Build(eng::Vec3 playerPos = eng::Vec3(0.0f)) {
    Start(true);
    rt->CreateObject("Input")->AddComponent<TWKInput>();
    eng::Object* p = rt->CreateObject("Player");
    p->setTag("Player");
    p->setLayer(14);
    p->transform().setPosition(playerPos);
    body = p->AddComponent<eng::Rigidbody>();
    body->isKinematic = true;
    p->AddComponent<eng::SphereCollider>()->radius = 0.4f;
    player = p->AddComponent<PlayerController>();
    rig = rt->Instantiate("Camera Rig");
    ASSERT_NE(rig, nullptr);
    mgr = CameraManager::Instance();
    ASSERT_NE(mgr, nullptr);
    cam = mgr->playerCameraController.get();
    ASSERT_NE(cam, nullptr);
  }

  void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f), kDt); }

  // Down in the next frame, up in the one after.
  void Press(const std::string& name) {
    QueueButton(name, true);
    QueueButton(name, false, rt->frameCount() + 1);
  }

  // A static box of the level's default layer.
  eng::Object* Box(const char* name, eng::Vec3 pos, eng::Vec3 size, bool trigger = false) {
    eng::Object* o = rt->CreateObject(name);
    o->transform().setPosition(pos);
    auto* c = o->AddComponent<eng::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
  }

  eng::VirtualCamera* Live() const { return mgr->brain->activeVirtualCamera(); }
  std::string LiveName() const { return Live() ? Live()->object().name() : std::string("none"); }

  eng::Object* rig = nullptr;
  CameraManager* mgr = nullptr;
  CameraController* cam = nullptr;
  PlayerController* player = nullptr;
  eng::Rigidbody* body = nullptr;
};

}  // namespace twk::test
