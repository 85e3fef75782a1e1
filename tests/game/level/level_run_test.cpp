// A level run from start to the hub over the real "level_1": the bear, driven by scripted input,
// takes a key, frees the caged bear, the result panel comes up, the hub button leads to the hub,
// and the save file holds the freed bear and its best time.
#include "engine/ui/widgets.h"
#include "engine/render/components.h"
#include "game/core/keys_manager.h"
#include "game/core/save_manager.h"
#include "game/core/timer_manager.h"
#include "game/level/bear_cage.h"
#include "game/level/key.h"
#include "real_level.h"

#include <gtest/gtest.h>

namespace {

using LevelRunTest = twk::test::RealLevelTest;

}  // namespace

TEST_F(LevelRunTest, FreeingABearFromStartToTheHub) {
  Start(true);
  rt->LoadSceneNow("level_1");
  Seconds(1.6f);
  ASSERT_NE(GameManager::instance.get(), nullptr);
  ASSERT_TRUE(SaveManager::GetCurrentSave().bestTimes.size() > 0);
  SaveManager::GetCurrentSave().tutorial = false;  // the slot has had the hub's first visit

  // The key of the first cage lies at (30, 0.8, 6): the bear starts just west of it and is steered
  // onto it.
  eng::Object* key = Path("Keys/Key 1");
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->GetComponent<Key>()->keyID, 0);
  Bear().TeleportPlayer(eng::Vec3(25, 0.9f, 6));
  Seconds(0.2f);
  const eng::Vec3 keyPos = key->transform().position();
  ASSERT_TRUE(RunUntil([&] { Steer(keyPos); return Bear().keysManager->HasKey(0); }, 4)) << "the key was not taken";
  ReleaseStick();
  Seconds(0.3f);
  EXPECT_TRUE(TimerManager::instance->timerStarted);

  // The first cage stands at (-28, 0, -30): the bear is put in front of it, facing it, and attacks.
  Bear().TeleportPlayer(eng::Vec3(-28, 0.9f, -27.8f));
  Bear().transform().setEulerAngles(eng::Vec3(0, 180, 0));
  Seconds(0.3f);
  const float before = TimerManager::instance->timer;
  EXPECT_GT(before, 0);
  Tap("Attack");
  ASSERT_TRUE(RunUntil([&] { return Active("GameManager/Canvas/End Game"); }, 2)) << "the cage did not open";
  EXPECT_TRUE(SaveManager::GetCurrentSave().savedBears[0]);
  EXPECT_FALSE(TimerManager::instance->timerStarted);
  const std::int32_t best = SaveManager::GetCurrentSave().bestTimes[0];
  EXPECT_GT(best, 0);

  // The panel's hub button.
  eng::Object* hub = Path("GameManager/Canvas/End Game/Buttons/Hub");
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(hub->GetComponent<eng::Button>() != nullptr);
  hub->GetComponent<eng::Button>()->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return rt->sceneName() == "hub" && !LevelLoader::isLoading; }, 6));
  // The hub places the bear at the level's exit and forgets the point.
  const eng::Vec3 exit = Path("Respawn Points/1")->transform().position() + eng::Vec3(0, 1, 0);
  EXPECT_LT(glm::distance(Bear().transform().position(), exit), 0.2f);
  EXPECT_EQ(HubManager::respawnPoint, "");

  // The file, read as a new process would.
  const auto plain = SaveManager::Unscramble(data.Read("data.json"));
  ASSERT_TRUE(plain.has_value());
  const auto j = nlohmann::json::parse(*plain);
  const auto& slot = j.at("saveA");
  EXPECT_TRUE(slot.at("savedBears").at(0).get<bool>());
  EXPECT_EQ(slot.at("bestTimes").at(0).get<std::int32_t>(), best);
}
