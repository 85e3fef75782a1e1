#pragma once
// The hive's pieces over the game fixture: a gameplay scene made of the real templates plus the
// objects a case needs, and helpers to reach the hive's components and the loading screen's target.
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "game/core/level_loader.h"
#include "game/core/save_manager.h"
#include "game/progression/hub_manager.h"
#include "tests/game/core/game_scene.h"

#include <string>

namespace twk::test {

class HiveSceneTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    assets.Write("project.json",
                 R"({"scenes": ["save_select", "intro", "hub", "level_1", "level_2", "level_3", "level_4",)"
                 R"( "hive", "arcade", "credits"], "layers": {"5": "UI", "14": "Player", "15": "Character"}})");
    HubManager::shouldLoadEndingScene = false;
    SaveGame& save = SaveManager::GetCurrentSave();
    save.emptySave = false;
    save.tutorial = false;
  }
  void TearDown() override {
    GameSceneTest::TearDown();
    HubManager::shouldLoadEndingScene = false;
  }

  template <class T>
  T* Get(const std::string& path) const {
    eng::Object* o = Path(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  // The scene the loading screen is changing to; empty when none is under way.
  static std::string LoadingTarget() {
    LevelLoader* loader = LevelLoader::instance.get();
    return LevelLoader::isLoading && loader ? loader->targetLevel : std::string();
  }
};

}  // namespace twk::test
