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

#include <filesystem>
#include <string>

namespace twk::test {

class CameraSceneTest : public RuntimeTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    RuntimeTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path real(TWK_DEFAULT_ASSETS_DIR);
    for (const char* dir : {"templates", "input"})
      fs::copy(real / dir, assets.path() / dir, fs::copy_options::recursive);
    ResetStatics();
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    ResetStatics();
  }
  static void ResetStatics() {
    CameraController::cameraDragSensitivity = 1.0f;
    CameraController::invertCamera = false;
    PlayerController::waterBounds = eng::Bounds();
    TWKInput::centerCamera = false;
    TWKInput::cameraInput = TWKInput::touchCameraDrag = eng::Vec2(0.0f);
    TWKInput::holdTouchCameraDrag = false;
    TWKInput::skipFrame = false;
    TWKInput::instance.reset();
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

  void Axis(const std::string& name, float v) {
    eng::InputEvent e;
    e.kind = eng::InputEvent::Kind::Axis;
    e.frame = rt->frameCount();
    e.name = name;
    e.value = v;
    rt->inputScript().Add(e);
  }
  void Press(const std::string& name) {
    eng::InputEvent e;
    e.kind = eng::InputEvent::Kind::Button;
    e.frame = rt->frameCount();
    e.name = name;
    e.down = true;
    rt->inputScript().Add(e);
    e.down = false;
    e.frame += 1;
    rt->inputScript().Add(e);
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
