#pragma once
// The real "arcade" (and the "hub" its doors lead to) over the game fixture, with a used slot and
// the handles the arcade tests reach for.
#include "engine/physics/physics.h"
#include "game/arcade/arcade_circle.h"
#include "game/arcade/arcade_entrance.h"
#include "game/arcade/infinite_parkour.h"
#include "game/arcade/race_controller.h"
#include "game/core/coins_manager.h"
#include "game/progression/arcade_manager.h"
#include "tests/game/core/game_scene.h"

#include <filesystem>
#include <string>

namespace twk::test {

class ArcadeSceneTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    UseShippedScenes({"arcade", "hub"});
    CopyShippedAssets({"ui"});
    SaveGame& save = SaveManager::GetCurrentSave();
    save.emptySave = false;
    save.tutorial = false;
    save.unlockCinematic.assign(save.unlockCinematic.size(), true);
  }

  void PlayArcade() { Play("arcade"); }

  static PlayerController& Bear() { return *PlayerController::instance; }
  static eng::Collider& BearCollider() { return *Bear().object().GetComponent<eng::Collider>(); }
  template <class T>
  T& On(const std::string& path) const {
    T* c = Path(path)->GetComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  InfiniteParkour& Parkour() const { return On<InfiniteParkour>("Parkour"); }
  RaceController& Race() const { return On<RaceController>("Race"); }
  ArcadeCircle& Circle() const { return On<ArcadeCircle>("Arcade Circle"); }
  ArcadeEntrance& Exit() const { return On<ArcadeEntrance>("Exit"); }
  CoinsManager& Coins() const { return On<CoinsManager>("Coins"); }
  int CoinCount() const { return Path("Coins")->childCount(); }
  // Live children only: removals wait for the end of the frame.
  int LiveChildren(const std::string& path) const {
    int n = 0;
    eng::Object* o = Path(path);
    for (int i = 0; o && i < o->childCount(); ++i)
      if (!o->child(i)->destroying()) ++n;
    return n;
  }
};

}  // namespace twk::test
