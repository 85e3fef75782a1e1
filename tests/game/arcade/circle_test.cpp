// The circle game: a game from the bear's entry to the hall's reset, its arms, its coins and
// their limits, the arms' push, and the beat platforms.
#include "arcade_scene.h"
#include "engine/render/components.h"
#include "game/arcade/arcade_circle_obstacle.h"
#include "game/arcade/rythm_platform.h"
#include "engine/camera/camera.h"
#include "game/camera/camera_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Vec3;
using twk::test::ArcadeSceneTest;
using ArcadeCircleTest = ArcadeSceneTest;

}  // namespace

// The entry is faked by calling the trigger handler with the bear's collider, so the bear itself
// never has to walk into the ring. The counts of "Coins" include the template at child 0, which
// outlives the clearing.
TEST_F(ArcadeCircleTest, EnteringTheRingStartsOneGameWhoseArmsSpeedUpAndWhoseCoinsComeFaster) {
  PlayArcade();
  ArcadeCircle& circle = Circle();
  EXPECT_FALSE(Active("Arcade Circle/Anti Cheat"));
  circle.OnTriggerEnter(BearCollider());
  ASSERT_TRUE(circle.gameStarted);
  EXPECT_TRUE(Active("Arcade Circle/Anti Cheat"));
  EXPECT_EQ(LiveChildren("Coins"), 1) << "the parkour's coins make way for the game";
  Frames(1);
  EXPECT_EQ(LiveChildren("Coins"), 2) << "the first coin comes at once";
  // Each coin takes 0.1 s off the wait for the next one, so the first leaves 3.9 and the third
  // 3.7. The waits add up: 0, then 3.9, then 3.9 + 3.8 = 7.7, and the fourth would come only at
  // 11.4 s, outside the ten seconds run below.
  EXPECT_NEAR(circle.coinRate, 3.9f, 1e-5);

  const float yawBefore = Path("Arcade Circle/Lower Arm")->transform().localEulerAngles().y;
  Seconds(10);
  // The two arms gather speed at different rates, and the tolerance of 0.1 leaves room for a frame
  // more or less in the ten seconds.
  EXPECT_NEAR(circle.lowerSpeed, 30, 0.1f);
  EXPECT_NEAR(circle.upperSpeed, 25, 0.1f);
  EXPECT_NE(Path("Arcade Circle/Lower Arm")->transform().localEulerAngles().y, yawBefore);
  // Coins at 0, 3.9 and 7.7 s.
  EXPECT_EQ(LiveChildren("Coins"), 4);
  EXPECT_NEAR(circle.coinRate, 3.7f, 1e-4);

  // A second entry changes nothing.
  const float speed = circle.lowerSpeed;
  // No frame runs between the two readings, so a changed speed could only come from this call.
  circle.OnTriggerEnter(BearCollider());
  EXPECT_FLOAT_EQ(circle.lowerSpeed, speed);

  // Every coin lies in the ring, a whole 4 to 8 from the centre, half a unit up.
  const Vec3 centre = circle.transform().position();
  // Starts at 1 because child 0 is the template, which does not lie in the ring.
  for (int i = 1; i < Path("Coins")->childCount(); ++i) {
    const Vec3 d = Path("Coins")->child(i)->transform().position() - centre;
    const float r = std::hypot(d.x, d.z);
    EXPECT_NEAR(r, std::round(r), 1e-3) << i;
    EXPECT_GE(std::round(r), 4) << i;
    EXPECT_LE(std::round(r), 8) << i;
    EXPECT_FLOAT_EQ(d.y, 0.5f);
  }
}

TEST_F(ArcadeCircleTest, TheCoinWaitStopsAtOneAndAHalfAndTwoHundredObjectsStopTheCoins) {
  PlayArcade();
  ArcadeCircle& circle = Circle();
  circle.StartGame();
  struct Case {
    float before, after;
  };
  // The three cases are a full step (1.65 to 1.55), a step cut short (1.55 would give 1.45 but
  // stops at 1.5) and a wait already at its floor.
  for (const Case c : {Case{1.65f, 1.55f}, Case{1.55f, 1.5f}, Case{1.5f, 1.5f}}) {
    circle.coinRate = c.before;
    // Zero makes a coin due in the next frame, so each case pays out exactly one shortening.
    circle.nextCoin = 0;
    Frames(1);
    EXPECT_NEAR(circle.coinRate, c.after, 1e-5) << c.before;
  }
  eng::Object* coins = Path("Coins");
  while (coins->childCount() < 200) eng::World().Instantiate(*coins->child(0), coins);
  // childCount includes the template, so the limit is on all children of "Coins". A coin is due
  // again here, yet the count must stay at 200.
  circle.nextCoin = 0;
  Frames(2);
  EXPECT_EQ(coins->childCount(), 200);
}

TEST_F(ArcadeCircleTest, TheHallsResetEndsTheGameAndSetsTheArmsBack) {
  PlayArcade();
  ArcadeCircle& circle = Circle();
  circle.OnTriggerEnter(BearCollider());
  EXPECT_EQ(CameraManager::Instance()->focusVCam->lookAt.get(), &circle.object());
  Seconds(2);
  // The checks that follow run without a frame in between, so the reset has to do its work within
  // the call.
  ArcadeManager::instance->ResetArcadeGames();
  EXPECT_FALSE(circle.gameStarted);
  EXPECT_FALSE(Active("Arcade Circle/Anti Cheat"));
  for (const char* arm : {"Arcade Circle/Lower Arm", "Arcade Circle/Upper Arm"}) {
    const Vec3 e = Path(arm)->transform().localEulerAngles();
    EXPECT_NEAR(e.y, 45, 1e-3) << arm;
    EXPECT_NEAR(e.x, 0, 1e-3);
  }
  EXPECT_EQ(CameraManager::Instance()->focusVCam->lookAt.get(), nullptr);
  Seconds(1);
  EXPECT_NEAR(Path("Arcade Circle/Lower Arm")->transform().localEulerAngles().y, 45, 1e-3) << "the arms stand still";
}

TEST_F(ArcadeCircleTest, AnArmThrowsTheBearOffToTheSideItStandsOnAndUp) {
  PlayArcade();
  eng::Object* arm = Path("Arcade Circle/Lower Arm");
  auto* obstacle = arm->GetComponent<ArcadeCircleObstacle>();
  const Vec3 forward = arm->transform().forward();
  // The bear stands 0.3 in front of the arm and then 0.3 behind it, 3 units along its length. No
  // frame runs in the loop, so the forward vector read above stays true.
  for (const float side : {1.0f, -1.0f}) {
    Bear().SetPosition(arm->transform().position() + forward * (0.3f * side) + arm->transform().right() * 3.0f);
    obstacle->OnTriggerEnter(BearCollider());
    const Vec3 push = (forward * side + eng::kVec3Up * obstacle->verticalPushFactor) * 10.0f;
    EXPECT_NEAR(Bear().dashDirection.x, push.x, 1e-3) << side;
    // dashDirection is a flat vector whose y holds the world z, while the upward part of the push
    // goes into yVelocity.
    EXPECT_NEAR(Bear().dashDirection.y, push.z, 1e-3) << side;
    EXPECT_NEAR(Bear().yVelocity, push.y, 1e-3) << side;
  }
}

TEST(RythmPlatformTest, BeatPlatformsStandOnOneBeatAndTheReverseOnesOnTheOther) {
  struct Case {
    double t;
    bool normal;
  };
  const float beat = 1.714286f;
  // The times sit just beside the beat's edges at about 1.714 and 3.429 s. The normal stones stand
  // in even beats: 1.7 falls in beat 0, 1.72 and 3.42 in beat 1, 3.44 in beat 2 and 6.9 in beat 4.
  for (const Case c : {Case{0, true}, Case{1.7, true}, Case{1.72, false}, Case{3.42, false}, Case{3.44, true}, Case{6.9, true}}) {
    EXPECT_EQ(RythmPlatform::IsSolid(c.t, beat, false), c.normal) << c.t;
    EXPECT_EQ(RythmPlatform::IsSolid(c.t, beat, true), !c.normal) << c.t;
  }
  EXPECT_TRUE(RythmPlatform::IsSolid(5, 0, false)) << "a zero beat stands still";
}

TEST_F(ArcadeCircleTest, TheHallsBeatStonesSwitchTogetherOnTheSceneClock) {
  PlayArcade();
  // A stone counts as solid only when it can be both touched and seen.
  auto solid = [&](const char* path) { return On<eng::Collider>(path).enabled() && On<eng::Renderer>(path).enabled(); };
  // 1.6 s into the scene: the first beat.
  EXPECT_TRUE(solid("Beat Platforms/Beat 1"));
  EXPECT_FALSE(solid("Beat Platforms/Beat 2"));
  // Takes the clock from 1.6 to 1.9 s, over the edge of a beat, so the stones must have swapped.
  Seconds(0.3f);
  EXPECT_FALSE(solid("Beat Platforms/Beat 1"));
  EXPECT_TRUE(solid("Beat Platforms/Beat 2"));
  EXPECT_FALSE(solid("Beat Platforms/Beat 3")) << "in step with the first";
}
