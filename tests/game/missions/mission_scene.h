#pragma once
// A headless gameplay scene for the mission tests: the game manager, the camera rig, the
// cinematic player, the real bear template on a floor and the level managers, plus the objects a
// test adds. The running mission and the clock are set per case; the slot starts with 3 lives.
#include "engine/physics/physics.h"
#include "engine/platform/clock.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/cinematics/teleport_manager.h"
#include "game/core/timer_manager.h"
#include "game/progression/date_time_manager.h"
#include "game/progression/mission_cinematic.h"
#include "game/progression/mission_controller.h"
#include "tests/game/core/game_scene.h"

#include <filesystem>
#include <string>

namespace twk::test {

class MissionSceneTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    // The real build list and layers (the bear's template names its layers).
    std::filesystem::copy_file(std::filesystem::path(TWK_DEFAULT_ASSETS_DIR) / "project.json", assets.path() / "project.json",
                               std::filesystem::copy_options::overwrite_existing);
    CopyShippedAssets({"ui"});
    MissionManager::currentMission = -1;
    MissionCinematic::playCinematic = true;
    DateTimeManager::date = 0;
    SaveGame& save = SaveManager::GetCurrentSave();
    save.emptySave = false;
    save.tutorial = false;
    save.missionLife = 3;
  }
  void TearDown() override {
    GameSceneTest::TearDown();
    eng::Clock::ClearFake();
    MissionManager::currentMission = -1;
    DateTimeManager::date = 0;
  }

  // A level scene with the bear at the origin on a floor, plus `extra` objects, and `first` ones
  // ahead of the game manager (as a level's "Coins" comes before the coin counter).
  void Level(const std::string& name, const std::string& extra = "", const std::string& first = "") {
    std::string objects = (first.empty() ? std::string() : first + ",") +
        R"({"name": "Input", "components": [{"type": "TWKInput"}]},
           {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
           {"template": "GameManager"},
           {"template": "Camera Rig"},
           {"name": "Cinematic Manager", "components": [{"type": "CinematicManager", "cinematicUI": "GameManager/Canvas/Cinematic UI"}]},
           {"name": "Floor", "position": [0, -0.5, 0], "scale": [200, 1, 200], "components": [{"type": "BoxCollider"}]},
           {"template": "Player", "position": [0, 0.9, 0]},
           {"name": "Managers", "components": [{"type": "HealthManager"}, {"type": "CoinsManager"}, {"type": "TimerManager"}]})";
    if (!extra.empty()) objects += "," + extra;
    assets.Write("scenes/" + name + ".json", R"({"objects": [)" + objects + "]}");
  }

  // "Missions" with one "Mission_<id>" (start point at `start`, a one-shot introduction) and a
  // coin that can spin in front of the camera; `content` goes into the mission.
  static std::string Missions(int id, const std::string& start = "[10, 0.9, 5]", const std::string& content = "") {
    std::string m = R"({"name": "Missions", "components": [{"type": "MissionController", "headsetSprite": "GameManager/Canvas/Player UI/Coins/Headset"}], "children": [
        {"name": "Mission_)" + std::to_string(id) + R"(", "active": false, "components": [{"type": "MissionCinematic", "cinematics": [
           {"text": "mission_lava_intro", "position": [0, 5, -10], "rotation": [10, 0, 0], "cameraMode": 3, "duration": 0}]}],
         "children": [{"name": "Start", "position": )" + start + R"(, "rotation": [0, 90, 0]})";
    if (!content.empty()) m += "," + content;
    m += R"(]}, {"name": "Win Coin", "active": false}]})";
    return m;
  }
  static std::string NormalContent() {
    return R"({"name": "Cages"}, {"name": "Coins"}, {"name": "Enemies"}, {"name": "Hearts"}, {"name": "Stickers"})";
  }

  // Loads `name` again in the running game (a retry, a second attempt).
  void Reload(const std::string& name) {
    rt->LoadSceneNow(name);
    Seconds(1.6f);
  }
  // Plays the level with mission `id` running.
  GameManager& PlayMission(const std::string& level, int id) {
    MissionManager::currentMission = id;
    return Play(level);
  }

  static PlayerController& Bear() { return *PlayerController::instance; }
  static SaveGame& Slot() { return SaveManager::GetCurrentSave(); }
  static MissionController* Controller() { return MissionController::instance.get(); }
  bool SaveWritten() const { return std::filesystem::exists(data.path() / "data.json"); }
  void DeleteSave() const { std::filesystem::remove(data.path() / "data.json"); }
  template <class T>
  T* Component(const std::string& path) const {
    eng::Object* o = Path(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  eng::Collider& BearCollider() const { return *Bear().object().GetComponent<eng::Collider>(); }
  std::string TextAt(const std::string& path) const {
    eng::Object* o = Path(path);
    auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
    return t ? t->GetText() : std::string("<none>");
  }
};

}  // namespace twk::test
