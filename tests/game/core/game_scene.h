#pragma once
// A headless game over a temporary assets folder: the real templates and animation controllers,
// a build list, and gameplay scenes that each hold the "GameManager" template plus the objects
// a test asks for. Process state is reset by RuntimeTest before and after each case.
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "game/core/ads_manager.h"
#include "game/core/game_manager.h"
#include "game/core/health_manager.h"
#include "game/core/level_loader.h"
#include "game/core/save_manager.h"
#include "game/core/twk_input.h"
#include "game/cosmetics/studio_manager.h"
#include "game/player/player_controller.h"
#include "game/progression/hive_manager.h"
#include "game/progression/hub_manager.h"
#include "game/progression/mission_manager.h"
#include "game/ui/main_menu_controller.h"
#include "support/fixture.h"

#include <filesystem>
#include <initializer_list>
#include <string>

namespace twk::test {

class GameSceneTest : public RuntimeTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    RuntimeTest::SetUp();
    CopyShippedAssets({"templates", "anim", "Languages", "sounds", "audio", "input", "materials", "textures"});
    assets.Write("project.json",
                 R"({"scenes": ["save_select", "intro", "hub", "level_1", "level_2", "level_3", "level_4",)"
                 R"( "hive", "arcade", "credits"], "layers": {"5": "UI"}})");
    assets.Write("scenes/save_select.json", R"({"objects": []})");
  }

  // The shipped project (its build list and layers) and those of the named shipped scenes that
  // exist, in place of the stand-ins.
  void UseShippedScenes(std::initializer_list<const char*> scenes) {
    namespace fs = std::filesystem;
    const fs::path real(TWK_DEFAULT_ASSETS_DIR);
    fs::copy_file(real / "project.json", assets.path() / "project.json", fs::copy_options::overwrite_existing);
    for (const char* scene : scenes) {
      const fs::path from = real / "scenes" / (std::string(scene) + ".json");
      if (fs::exists(from)) fs::copy_file(from, assets.path() / "scenes" / from.filename(), fs::copy_options::overwrite_existing);
    }
  }

  // A gameplay scene: the game manager, a camera rig, the cinematic player, the player and the
  // scene's managers, plus `extra` objects (a JSON list body).
  void Scene(const std::string& name, const std::string& extra = "") {
    std::string objects =
        R"({"name": "Input", "components": [{"type": "TWKInput"}]},
           {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
           {"template": "GameManager"},
           {"template": "Camera Rig"},
           {"name": "Cinematic Manager", "components": [{"type": "CinematicManager"}]},
           {"name": "Player", "components": [{"type": "PlayerController"}]},
           {"name": "Managers", "components": [{"type": "HealthManager"}, {"type": "CoinsManager"}, {"type": "TimerManager"}]})";
    if (!extra.empty()) objects += "," + extra;
    assets.Write("scenes/" + name + ".json", R"({"objects": [)" + objects + "]}");
  }

  // Starts the runtime in the scene and runs until the loading screen has faded in.
  GameManager& Play(const std::string& name) {
    if (!std::filesystem::exists(assets.path() / "scenes" / (name + ".json"))) Scene(name);
    Start(true);
    rt->LoadSceneNow(name);
    Seconds(1.6f);
    return *GameManager::instance;
  }

  void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f), kDt); }

  eng::Object* Path(const std::string& p) const { return rt->FindPath(p); }
  bool Active(const std::string& p) const {
    eng::Object* o = Path(p);
    return o && o->activeInHierarchy();
  }

  // A key down for one frame and up the next.
  void TapKey(const std::string& key) {
    QueueKey(key, true);
    Frames(1, kDt);
    QueueKey(key, false);
    Frames(1, kDt);
  }
  // The name of what the UI has selected, "<none>" when nothing is.
  static std::string SelectedName() {
    auto* es = eng::EventSystem::current();
    eng::Object* o = es ? es->currentSelectedGameObject() : nullptr;
    return o ? o->name() : "<none>";
  }
};

}  // namespace twk::test
