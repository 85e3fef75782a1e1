#pragma once
// A gameplay scene whose cinematic player has the real dialogue panel and voice template, with
// the input bindings so that scripted presses reach the facade.
#include "game/cinematics/cinematic_manager.h"
#include "game/cinematics/cinematic_trigger.h"
#include "game/level/vureze_tip_trigger.h"
#include "game/player/player_controller.h"
#include "tests/game/core/game_scene.h"

#include <string>

namespace twk::test {

class CinematicSceneTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    CopyShippedAssets({"input"});
    CinematicTrigger::alreadyPlayed.clear();
    VurezeTipTrigger::activated = true;
    PlayerController::isMoving = false;
  }
  void TearDown() override {
    GameSceneTest::TearDown();
    CinematicTrigger::alreadyPlayed.clear();
    VurezeTipTrigger::activated = true;
  }

  // The scene of GameSceneTest with the input facade and a wired cinematic player.
  void CinematicScene(const std::string& name, const std::string& extra = "") {
    std::string more = R"({"name": "Input", "components": [{"type": "TWKInput"}]})";
    if (!extra.empty()) more += "," + extra;
    Scene(name, more);
    const std::string file = "scenes/" + name + ".json";
    std::string text = assets.Read(file);
    const std::string plain = R"({"type": "CinematicManager"})";
    text.replace(text.find(plain), plain.size(),
                 R"({"type": "CinematicManager", "cinematicUI": "GameManager/Canvas/Cinematic UI", "voice": "Cinematic Voice"})");
    assets.Write(file, text);
  }

  CinematicManager& PlayCinematicScene(const std::string& name = "level_1") {
    CinematicScene(name);
    Play(name);
    return *CinematicManager::instance;
  }

  // Down and up in one frame, which then runs.
  void Press(const std::string& button) {
    QueueButton(button, true);
    QueueButton(button, false);
    Frames(1, kDt);
  }

  eng::Text* Line() const { return CinematicManager::instance->_cinematicText.get(); }
  bool HudShown() const { return Active("GameManager/Canvas/Player UI"); }

  static Cinematic Shot(const std::string& text, float duration = 0,
                        CameraMode mode = CameraMode::Free) {
    return Cinematic(text, eng::Vec3(0.0f), eng::Vec3(0.0f), mode, duration, "char_vureze", 100, 0);
  }
};

}  // namespace twk::test
