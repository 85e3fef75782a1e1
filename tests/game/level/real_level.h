#pragma once
// The real levels and "hub" over the game fixture, with the bear driven by scripted input.
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"
#include "game/player/player_controller.h"
#include "tests/game/core/game_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace twk::test {

class RealLevelTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    UseShippedScenes({"level_1", "level_2", "level_3", "level_4", "hub"});
  }
  // A button pressed on the next frame and released two frames later.
  void Tap(const char* button) {
    QueueButton(button, true, rt->frameCount() + 1);
    QueueButton(button, false, rt->frameCount() + 3);
  }
  // The stick toward a point for the next frame: the move input is read relative to the camera.
  void Steer(const eng::Vec3& target) {
    const eng::Camera* cam = CameraManager::Cam();
    if (!cam) return;
    eng::Vec3 fwd = cam->transform().forward();
    fwd.y = 0;
    fwd = glm::normalize(fwd);
    const eng::Vec3 right(fwd.z, 0, -fwd.x);
    eng::Vec3 to = target - Bear().transform().position();
    to.y = 0;
    if (glm::dot(to, to) < 1e-6f) return;
    to = glm::normalize(to);
    QueueAxis("MoveX", glm::dot(to, right));
    QueueAxis("MoveY", glm::dot(to, fwd));
  }
  void ReleaseStick() {
    QueueAxis("MoveX", 0);
    QueueAxis("MoveY", 0);
  }
  // Runs frames until `done` holds, at most `seconds`.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (done()) return true;
      Frames(1, kDt);
    }
    return done();
  }
  static PlayerController& Bear() { return *PlayerController::instance; }
};

}  // namespace twk::test
