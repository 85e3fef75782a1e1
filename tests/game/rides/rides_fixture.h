#pragma once
// The ride tests' ground: the shipped "ride_arena" scene (road, ramp, loop, wall, pool, car,
// cannon, paper plane and spawners) with the real player, game manager and camera rig. One frame
// is one physics step of 0.02 s; keys go through the scripted input as a player's would.
#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/platform/resources.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/core/twk_input.h"
#include "game/player/player_controller.h"
#include "game/player/vehicle_controller.h"
#include "support/fixture.h"

#include <string>

namespace twk::test {

class RideTest : public RuntimeTest {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    RuntimeTest::SetUp();
    eng::Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
    Start(true);
    rt->LoadSceneNow("ride_arena");
    Step(2);
    player = PlayerController::instance.get();
    ASSERT_NE(player, nullptr);
    eng::Object* c = Find("Car");
    ASSERT_NE(c, nullptr);
    car = c->GetComponent<VehicleController>();
    body = c->GetComponent<eng::Rigidbody>();
    cams = CameraManager::Instance();
    ASSERT_TRUE(car && body && cams);
  }

  eng::Object* Find(const std::string& path) const { return rt->FindPath(path); }

  void Step(int n = 1) { Frames(n, kStep); }
  void Key(const std::string& key, bool down) { QueueKey(key, down); }
  // Down for one frame, up in the next; returns after the frame that reads it.
  void Tap(const std::string& key) {
    QueueKey(key, true);
    Step();
    QueueKey(key, false);
    Step();
  }

  // The car placed on the road at `pos`, heading `yaw`, still.
  void PlaceCar(const eng::Vec3& pos, float yaw = 0) {
    car->transform().SetPositionAndRotation(pos, eng::AngleAxis(yaw, eng::kVec3Up));
    body->setVelocity(eng::Vec3(0.0f));
    body->setAngularVelocity(eng::Vec3(0.0f));
    eng::Physics::SyncTransforms();
  }
  // The bear gets in the car from wherever it stands.
  void Drive() {
    car->EnterVehicle();
    Step();
    ASSERT_TRUE(player->inVehicle);
  }
  // Keeps the car at a velocity for n steps (the forces of each step act on it).
  eng::Vec3 AfterOneStepAt(const eng::Vec3& v) {
    body->setVelocity(v);
    Step();
    return body->velocity();
  }
  float Forward() const { return glm::dot(body->velocity(), car->transform().forward()); }
  float FreeFov() const {
    CameraController* c = cams->playerCameraController.get();
    return c ? c->GetFov() : -1;
  }
  bool CinematicOn() const { return cams->waitVCam && cams->waitVCam->priority == CameraManager::kCinematicPriority; }

  PlayerController* player = nullptr;
  VehicleController* car = nullptr;
  eng::Rigidbody* body = nullptr;
  CameraManager* cams = nullptr;
};

}  // namespace twk::test
