// The one reset of process state: after a played scene, every registered static is back at the
// value a fresh process starts with, so no case depends on the ones before it.
#include "engine/core/reflect.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/timer_manager.h"
#include "tests/game/core/game_scene.h"

using twk::test::GameSceneTest;
using twk::test::ResetProcessState;

namespace {
class ProcessStateTest : public GameSceneTest {
 protected:
  // The statics of the dump on a fresh runtime with no scene (the time scale is the runtime's).
  eng::json Statics() {
    rt.reset();
    Start(true);
    eng::json d = eng::StaticRegistry::Get().Dump();
    d.erase("Time");
    rt.reset();
    return d;
  }
};
}  // namespace

TEST_F(ProcessStateTest, APlayedSceneLeavesNothingBehindAfterTheReset) {
  const eng::json fresh = Statics();

  GameManager& gm = Play("level_1");
  gm.Pause();
  ASSERT_TRUE(GameManager::pause);
  gm.Pause();
  HealthManager::instance->Death();
  SaveManager::GetCurrentSave().coins = 12;
  GameManager::sfxVolume = 0.5f;
  HubManager::respawnPoint = "Hive";
  TWKInput::holdTouchCameraDrag = true;
  PlayerController::waterBounds = eng::Bounds(eng::Vec3(1.0f), eng::Vec3(2.0f));
  rt.reset();
  ASSERT_NE(Statics(), fresh);

  ResetProcessState();
  EXPECT_EQ(Statics(), fresh);
  // State kept out of the dump is reset too.
  EXPECT_FALSE(GameManager::instance);
  EXPECT_FALSE(CinematicManager::instance);
  EXPECT_FALSE(TimerManager::instance);
  EXPECT_FALSE(TWKInput::instance);
  EXPECT_FALSE(TWKInput::holdTouchCameraDrag);
  EXPECT_EQ(PlayerController::waterBounds.Size(), eng::Vec3(0.0f));
  EXPECT_EQ(SaveManager::save, nullptr);
}
