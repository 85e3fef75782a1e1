// The hub's unlock cinematics over the real hub: which unlocks a freed count shows, in what order
// and how far apart, the camera's glide, and an unlock whose shot was refused staying due.
#include "engine/camera/camera.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/cinematics/hub_unlock_cinematic.h"
#include "game/core/health_manager.h"
#include "hub_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using twk::test::HubSceneTest;

class UnlockCinematicTest : public HubSceneTest {
 protected:
  void SetUp() override {
    HubSceneTest::SetUp();
    // This has to follow the base SetUp, which marks the unlocks as shown; here all five become
    // due.
    Slot().unlockCinematic.assign(5, false);
  }
  // The shots that came up, with the game time each appeared at, over `seconds` from the start.
  std::vector<std::pair<std::string, double>> Watch(float seconds) {
    std::vector<std::pair<std::string, double>> shots;
    const Cinematic* last = nullptr;
    std::string lastText;
    // The span is turned into whole frames, and the shot is sampled before each frame is run.
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      const Cinematic* shot = CinematicManager::instance->CurrentShot();
      // The text is compared as well as the pointer, so one shot object used again with new words
      // still counts as a new shot.
      if (shot && (shot != last || shot->text != lastText)) shots.emplace_back(shot->text, eng::Time::time());
      last = shot;
      lastText = shot ? shot->text : "";
      Frames(1, kDt);
    }
    return shots;
  }
  void StartHub() {
    // No frames are run after the load, so a test can watch from the start of the hub.
    Start(true);
    rt->LoadSceneNow("hub");
  }
};

}  // namespace

TEST_F(UnlockCinematicTest, EightBearsShowTheArcadeThenLevel2ThenLevel3FiveSecondsApart) {
  // Eight bears cover the prices 6, 4 and 8 but not 22 and 12, so indices 0, 2 and 3 are shown.
  FreeFirst(8);
  StartHub();
  const auto shots = Watch(17);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].first, "You unlocked the Arcade!");
  EXPECT_EQ(shots[1].first, "You unlocked Level 2!");
  EXPECT_EQ(shots[2].first, "You unlocked Level 3!");
  EXPECT_NEAR(shots[1].second - shots[0].second, 5, 0.1);
  EXPECT_NEAR(shots[2].second - shots[1].second, 5, 0.1);
  EXPECT_EQ(Slot().unlockCinematic, (std::vector<bool>{true, false, true, true, false}));
  EXPECT_FALSE(CinematicManager::instance->isRunning);
}

TEST_F(UnlockCinematicTest, TheCameraGlidesThirtyUnitsAlongTheMarkerWhileItNarrows) {
  FreeFirst(6);
  // Six bears would pay for level 2 as well, at four, so index 2 is marked as shown.
  Slot().unlockCinematic[2] = true;  // only the arcade is due
  StartHub();
  Frames(2, kDt);
  ASSERT_TRUE(CinematicManager::instance->isRunning);
  const eng::Transform& marker = Path("Unlock Cinematics")->child(0)->transform();
  eng::VirtualCamera& cam = *CameraManager::Instance()->waitVCam;
  Seconds(2);
  // Two seconds in, the view must be strictly between its ends: a jump straight to 50 would fail
  // here.
  EXPECT_GT(cam.fieldOfView, 50.5f);
  EXPECT_LT(cam.fieldOfView, 69.5f);
  // At about 4.3 s the glide has finished, but the shot is still up.
  Seconds(2.3f);
  EXPECT_NEAR(glm::distance(cam.transform().position(), marker.position() + marker.forward() * 30.0f), 0, 0.05f);
  EXPECT_NEAR(cam.fieldOfView, 50, 0.01f);
  Seconds(1);
  // Past five seconds the shot is over and the view is back at 60.
  EXPECT_NEAR(cam.fieldOfView, 60, 0.01f);
}

TEST_F(UnlockCinematicTest, TwentyTwoBearsShowAllFiveInIndexOrderAndASixthCheckFindsNothing) {
  FreeFirst(22);
  StartHub();
  const auto shots = Watch(28);
  std::vector<std::string> texts;
  for (const auto& s : shots) texts.push_back(s.first);
  EXPECT_EQ(texts, (std::vector<std::string>{"You unlocked the Arcade!", "You unlocked the Hive!",
                                             "You unlocked Level 2!", "You unlocked Level 3!",
                                             "You unlocked Level 4!"}));
  EXPECT_EQ(Slot().unlockCinematic, std::vector<bool>(5, true));
  // Five checks each find an unlock, and the sixth finds none and ends the chain.
  EXPECT_EQ(Path("Unlock Cinematics")->GetComponent<HubUnlockCinematic>()->recursionLevel, 6);
}

TEST_F(UnlockCinematicTest, ThreeBearsShowNothing) {
  // Three is one below the lowest price, four.
  FreeFirst(3);
  StartHub();
  EXPECT_TRUE(Watch(2).empty());
  EXPECT_EQ(Slot().unlockCinematic, std::vector<bool>(5, false));
}

TEST_F(UnlockCinematicTest, ARefusedShotLeavesTheUnlockDueAndItPlaysOnceItCan) {
  FreeFirst(6);
  StartHub();
  // Set after the load and before the first watched frame, so the first attempt is already
  // refused.
  HealthManager::instance->isPlayerDead = true;  // shots are refused
  EXPECT_TRUE(Watch(0.5f).empty());
  // The flag must stay down, because raising it on a refused shot would lose the unlock for good.
  EXPECT_FALSE(Slot().unlockCinematic[0]);
  HealthManager::instance->isPlayerDead = false;
  // Level 2 is due too, but it would come five seconds after the arcade, so 1.5 s catches a single
  // shot.
  const auto shots = Watch(1.5f);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].first, "You unlocked the Arcade!");
  EXPECT_TRUE(Slot().unlockCinematic[0]);
}
