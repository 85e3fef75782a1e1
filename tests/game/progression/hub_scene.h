#pragma once
// The real "hub" (and "level_1", where the hub's doors lead) over the game fixture, with a slot
// prepared before the hub starts: the freed bears and their times, the stickers, and whether the
// first visit and the unlock cinematics are still due.
#include "engine/platform/clock.h"
#include "engine/platform/system.h"
#include "game/cinematics/npc.h"
#include "game/progression/date_time_manager.h"
#include "game/progression/level_entrance.h"
#include "game/progression/mission_cinematic.h"
#include "tests/game/core/game_scene.h"

#include <filesystem>
#include <initializer_list>
#include <string>

namespace twk::test {

class HubSceneTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    UseShippedScenes({"level_1", "hub"});
    CopyShippedAssets({"ui"});
    eng::System::SetHeadless(true);  // links are recorded, never opened
    ResetHubStatics();
    // A slot that has seen the hub before, with every unlock cinematic shown.
    SaveGame& save = SaveManager::GetCurrentSave();
    save.emptySave = false;
    save.tutorial = false;
    save.unlockCinematic.assign(save.unlockCinematic.size(), true);
  }
  void TearDown() override {
    GameSceneTest::TearDown();
    ResetHubStatics();
  }
  static void ResetHubStatics() {
    LevelEntrance::isSelectingLevel = false;
    HubManager::lastPlatform.reset();
    HubManager::shouldLoadEndingScene = false;
    NPC::canTalkList.clear();
    DateTimeManager::date = 0;
    MissionCinematic::playCinematic = false;
    eng::System::ClearOpenedLinks();
  }

  static SaveGame& Slot() { return SaveManager::GetCurrentSave(); }
  static void Free(std::initializer_list<int> bears) {
    for (int b : bears) Slot().savedBears[static_cast<std::size_t>(b)] = true;
  }
  static void FreeFirst(int n) {
    for (int b = 0; b < n; ++b) Slot().savedBears[static_cast<std::size_t>(b)] = true;
  }

  HubManager& PlayHub() {
    Play("hub");
    return *HubManager::instance;
  }
  static PlayerController& Bear() { return *PlayerController::instance; }
  eng::Vec3 Position(const std::string& path) const { return Path(path)->transform().position(); }
};

}  // namespace twk::test
