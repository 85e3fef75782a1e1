// Each shipped level's boss where the level puts it: the bear walks into its start trigger, the
// fight starts once its introduction is clicked through, three hits beat it, and the key it leaves
// opens the cage whose bear it names: taken, then brought to that cage, it frees the bear.
#include "engine/core/time.h"
#include "game/bosses/boss.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/keys_manager.h"
#include "game/core/save_manager.h"
#include "game/level/bear_cage.h"
#include "game/level/key.h"
#include "game/level/real_level.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LevelBoss {
  const char* scene;
  const char* boss;     // path of the boss object
  eng::Vec3 trigger;    // a point inside its start trigger
  int keyID;            // the bear its key frees
  const char* cage;
};

void PrintTo(const LevelBoss& b, std::ostream* os) { *os << b.scene; }

const LevelBoss kBosses[] = {
    {"level_1", "Turtle Arena/Turtle Boss", {0, 0.9f, 58}, 6, "Cages/Cage 7"},
    {"level_2", "Yeti Fight/Yeti Boss", {50, 0.9f, -55}, 8, "Cages/Cage 1"},
    {"level_3", "Guardian Fight/Guardian Boss", {0, 0.9f, -55}, 16, "Cages/Cage 1"},
    {"level_4", "Rat Room/Rat Boss", {128, -11.1f, 122}, 24, "Cages/Cage 1"},
};

class LevelBossTest : public twk::test::RealLevelTest, public ::testing::WithParamInterface<LevelBoss> {};

}  // namespace

TEST_P(LevelBossTest, TheBossWakesAtItsTriggerAndItsKeyFreesTheBearItNames) {
  const LevelBoss& c = GetParam();
  Start(true);
  rt->LoadSceneNow(c.scene);
  Seconds(1.6f);
  eng::Object* obj = Path(c.boss);
  ASSERT_NE(obj, nullptr);
  Boss* boss = obj->GetComponent<Boss>();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(Boss::GetCurrentBoss(), boss);

  Bear().TeleportPlayer(c.trigger);
  ASSERT_TRUE(RunUntil([&] { return boss->started; }, 1)) << "the start trigger is not where the bear walks in";
  // Click through the introduction's shots.
  ASSERT_TRUE(RunUntil([&] {
    if (rt->frameCount() % 20 == 0) Tap("Jump");
    return boss->activated;
  }, 25)) << "the fight did not start";

  for (int i = 0; i < 3; ++i) {
    boss->invulnerable = false;
    boss->DamageBoss();
    Seconds(1.1f);
  }
  Key* key = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    if (rt->frameCount() % 20 == 0) Tap("Jump");  // the death shots, where they wait for a button
    for (Key* k : rt->FindObjectsOfType<Key>())
      if (k->keyID == c.keyID) key = k;
    return key != nullptr;
  }, 15)) << "no key " << c.keyID;

  eng::Object* cageObj = Path(c.cage);
  ASSERT_NE(cageObj, nullptr);
  const BearCage* cage = cageObj->GetComponent<BearCage>();
  EXPECT_EQ(cage->bearID, c.keyID) << "the key opens this cage";
  ASSERT_TRUE(RunUntil([&] { return !CinematicManager::instance->isRunning; }, 10));

  Bear().TeleportPlayer(key->transform().position() + eng::Vec3(0, 0.2f, 0));
  ASSERT_TRUE(RunUntil([&] { return Bear().keysManager->HasKey(c.keyID); }, 3)) << "the key cannot be taken";
  Seconds(0.5f);
  const eng::Vec3 fwd = cageObj->transform().forward();
  Bear().TeleportPlayer(cageObj->transform().position() - fwd * 2.2f + eng::Vec3(0, 0.9f, 0));
  Bear().transform().setRotation(cageObj->transform().rotation());
  Seconds(0.3f);
  Tap("Attack");
  ASSERT_TRUE(RunUntil([&] { return Active("GameManager/Canvas/End Game"); }, 3)) << "the cage did not open";
  EXPECT_TRUE(SaveManager::GetCurrentSave().savedBears[static_cast<std::size_t>(c.keyID)]);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBossTest, ::testing::ValuesIn(kBosses));
