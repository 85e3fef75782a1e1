// The cannon (tilt on entry, aim limits, fire, hop) and the paper plane (boarding refusals, sink
// rate, ring boost, chase camera, bounds, spawner), on the arena's cannon and plane.
#include "game/level/cannon.h"
#include "game/level/pads/jump_pad.h"
#include "game/level/paper_plane.h"
#include "game/level/plane_spawner.h"
#include "rides_fixture.h"

#include <cmath>

namespace twk::test {
namespace {

using eng::Vec3;

class CannonTest : public RideTest {
 protected:
  void SetUp() override {
    RideTest::SetUp();
    cannon = Find("Cannon")->GetComponent<Cannon>();
    ASSERT_NE(cannon, nullptr);
    // The barrel is the cannon's first child: the cannon itself turns for the yaw, and the barrel
    // tilts.
    barrel = cannon->transform().GetChild(0);
  }
  // Hands the bear's capsule straight to the trigger handler, so no walking is needed. A failed
  // assertion leaves this helper but not the calling test.
  void GetIn() {
    cannon->OnTriggerEnter(*player->capsule.get());
    ASSERT_TRUE(cannon->playerIn);
  }
  Cannon* cannon = nullptr;
  eng::Transform* barrel = nullptr;
};

TEST_F(CannonTest, TheBarrelTiltsToFortyFiveDegreesInOneAndAHalfSecondsWithTheBearSeated) {
  GetIn();
  EXPECT_EQ(player->transform().parent(), barrel);
  EXPECT_TRUE(CinematicOn());
  EXPECT_FALSE(player->isActive) << "physics off";
  // A step is 0.02 s, so 37 steps are 0.74 s, and -45 * 0.74 / 1.5 = -22.2 degrees. Firing stays
  // locked until the tilt is complete.
  Step(37);  // 0.74 s
  EXPECT_NEAR(cannon->targetRot.y, -22.2f, 1.0f);
  EXPECT_FALSE(cannon->canFire);
  // 77 steps in total make 1.54 s, just past the end of the tilt.
  Step(40);
  EXPECT_FLOAT_EQ(cannon->targetRot.y, -45);
  EXPECT_TRUE(cannon->canFire);
  // The seat is measured in the barrel's own space, so it holds at whatever tilt the barrel has.
  EXPECT_LT(glm::length(player->transform().localPosition() - Vec3(0, 2.5f, 0)), 1e-4f);
}

TEST_F(CannonTest, TheAimStopsAtItsLimitsWhateverTheStickDoes) {
  GetIn();
  // 80 steps are 1.6 s, which ends the entry tilt and hands the aim to the player.
  Step(80);
  struct Case {
    const char* keys[2];
    float yaw, tilt;
  } cases[] = {{{"D", "W"}, 10, -2}, {{"A", "S"}, -10, -80}};
  for (const Case& c : cases) {
    for (const char* k : c.keys) Key(k, true);
    // Three seconds of holding both keys, more than the aim needs to run from one limit to the
    // other.
    Step(150);
    for (const char* k : c.keys) Key(k, false);
    Step(10);
    EXPECT_FLOAT_EQ(cannon->targetRot.x, c.yaw) << c.keys[0];
    EXPECT_FLOAT_EQ(cannon->targetRot.y, c.tilt) << c.keys[0];
    // Euler angles read from 0 to 360, so a yaw of -10 has to be compared as 350.
    EXPECT_NEAR(cannon->transform().eulerAngles().y, eng::Repeat(c.yaw, 360), 0.01f);
  }
}

TEST_F(CannonTest, AttackFiresTheBearAlongTheBarrelEvenWithJumpPressedToo) {
  GetIn();
  Step(80);
  // Direction and mouth are taken before the shot, because firing sets the barrel upright again.
  const Vec3 up = barrel->up();
  const Vec3 mouth = cannon->transform().position() + up * 4.0f;
  QueueKey("F", true);
  QueueKey("Space", true);
  // Both presses arrive in the same step, so this tells which of the two wins.
  Step();
  EXPECT_FALSE(cannon->playerIn);
  EXPECT_TRUE(player->longJumping);
  EXPECT_EQ(player->transform().parent(), nullptr);
  // At 45 degrees the barrel's up has a y of about 0.71, so the bear rises at about 49.5.
  EXPECT_NEAR(player->yVelocity, up.y * 70, 0.5f) << "a dash of 70, not a hop of 5";
  // The dash direction has two parts: its x is the world's x and its y the world's z.
  EXPECT_NEAR(player->dashDirection.y, up.z * 70, 0.5f);
  EXPECT_LT(glm::length(player->GetMotorPosition() - mouth), 1.5f);
  EXPECT_EQ(cannon->targetRot, eng::Vec2(0.0f)) << "reset";
  EXPECT_LT(eng::Angle(barrel->localRotation(), eng::kQuatIdentity), 0.01f);
  QueueKey("F", false);
  QueueKey("Space", false);
  // The cinematic state is checked one step after the shot, not in the same one.
  Step();
  EXPECT_FALSE(CinematicOn());
}

TEST_F(CannonTest, JumpHopsTheBearOut) {
  GetIn();
  Step(80);
  const Vec3 up = barrel->up();
  Tap("Space");
  EXPECT_FALSE(cannon->playerIn);
  EXPECT_FALSE(player->longJumping);
  EXPECT_TRUE(player->isActive);
  // The sideways part of the hop is about 3.5 at this tilt; a shot would give nearly 50, far
  // outside the tolerance.
  EXPECT_LT(std::fabs(player->dashDirection.y - up.z * 5), 1.0f) << "a hop of 5";
}

// A cannon placed a quarter turn round (facing +x, so its barrel tilts toward -x): the aim swings
// 10 degrees either side of where it points, the shot goes that way, and it rests turned as placed.
TEST_F(CannonTest, ACannonTurnedAQuarterAimsAndFiresTheWayItPointsAndRestsThere) {
  eng::Object* turned = eng::World().Instantiate("Cannon", Vec3(-30, 0, -27), eng::AngleAxis(90, eng::kVec3Up));
  ASSERT_NE(turned, nullptr);
  // One step lets the new cannon start and note the yaw it was placed with.
  Step();
  // The fixture's pointers move to the new cannon, so GetIn boards this one.
  cannon = turned->GetComponent<Cannon>();
  barrel = cannon->transform().GetChild(0);
  EXPECT_NEAR(cannon->restYaw, 90, 0.01f);
  GetIn();
  Step(80);
  struct Case {
    const char* key;
    float yaw;
  } cases[] = {{"D", 100}, {"A", 80}};
  // The limits are 10 degrees either side of the resting 90. The second case starts from 100 and
  // has to cross the full 20 degrees to reach 80.
  for (const Case& c : cases) {
    Key(c.key, true);
    Step(100);
    Key(c.key, false);
    Step(10);
    EXPECT_NEAR(cannon->transform().eulerAngles().y, c.yaw, 0.01f) << c.key;
  }
  const Vec3 up = barrel->up();
  // With the yaw at 80 and the tilt at 45, up.x is about 0.71 * sin(-100) = -0.70.
  EXPECT_LT(up.x, -0.65f) << "aimed along the cannon's own way, not the world's -z";
  EXPECT_NEAR(glm::degrees(std::atan2(up.x, up.z)), 80 - 180, 0.5f) << "the last aim, yaw 80, fires backward";
  Tap("F");
  EXPECT_FALSE(cannon->playerIn);
  EXPECT_NEAR(player->dashDirection.x, up.x * 70, 0.5f);
  EXPECT_NEAR(player->dashDirection.y, up.z * 70, 0.5f);
  EXPECT_NEAR(cannon->transform().eulerAngles().y, 90, 0.01f) << "back to where it was placed";
}

class PlaneTest : public RideTest {
 protected:
  void SetUp() override {
    RideTest::SetUp();
    plane = Find("Paper Plane")->GetComponent<PaperPlane>();
    ASSERT_NE(plane, nullptr);
    planeBody = plane->body.get();
    // Boarding happens by hitting the plane, so the tests pass in the attack's collider and not
    // the bear's capsule.
    hit = player->attackTrigger->GetComponent<eng::Collider>();
    ASSERT_TRUE(planeBody && hit);
  }
  // Moves the plane and stops it, so no speed is left over from an earlier case. The sync makes
  // the physics world see the new pose before the wall ahead is looked for.
  void PlacePlane(const Vec3& pos, const eng::Quat& rot = eng::kQuatIdentity) {
    plane->transform().SetPositionAndRotation(pos, rot);
    planeBody->setVelocity(Vec3(0.0f));
    planeBody->setAngularVelocity(Vec3(0.0f));
    eng::Physics::SyncTransforms();
  }
  PaperPlane* plane = nullptr;
  eng::Rigidbody* planeBody = nullptr;
  eng::Collider* hit = nullptr;
};

TEST_F(PlaneTest, BoardingIsRefusedOnItsSideFacingAWallOrWhileKnocked) {
  struct Case {
    const char* what;
    Vec3 pos;
    float roll;
    bool knocked, boards;
  } cases[] = {
      {"upright in the open", Vec3(-40, 0.7f, -10), 0, false, true},
      {"rolled 70 degrees", Vec3(-40, 3, -10), 70, false, true},
      {"rolled 80 degrees", Vec3(-40, 3, -10), 80, false, false},
      {"a wall 5 ahead", Vec3(20, 0.7f, 35), 0, false, false},
      {"a wall 9 ahead", Vec3(20, 0.7f, 31), 0, false, true},
      {"the bear knocked back", Vec3(-40, 0.7f, -10), 0, true, false},
  };
  // The cases bracket the limits: the roll that still boards lies between 70 and 80 degrees, and
  // the free space needed ahead between 5 and 9 units.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlacePlane(c.pos, eng::AngleAxis(c.roll, eng::kVec3Forward));
    // Raised around the one call, so the knock-back has no effect on the steps that follow.
    player->isKnocked = c.knocked;
    plane->OnTriggerEnter(*hit);
    player->isKnocked = false;
    EXPECT_EQ(plane->playerIn, c.boards);
    EXPECT_EQ(player->inPlane, c.boards);
    if (c.boards) {
      EXPECT_EQ(plane->object().tag(), "Player");
      EXPECT_FALSE(planeBody->useGravity);
      // Leaving the plane empties it for the next case and must undo what boarding did to its tag
      // and gravity.
      plane->ExitPlane();
      EXPECT_EQ(plane->object().tag(), "Untagged");
      EXPECT_TRUE(planeBody->useGravity);
    }
    Step();
  }
}

TEST_F(PlaneTest, ThePlaneRisesForASecondThenSinksLessTheFasterItFlies) {
  struct Case {
    float flown, speed, sink;
  } cases[] = {{0, 0, -6}, {0.5f, 0, -3}, {2, 0, 10}, {2, 0.5f, 10}, {2, 20, 0.5f}, {2, 30, 1.0f / 3}};
  // A negative sink is a climb. In the first second it goes evenly from -6 to 0, so half a second
  // gives -3. After that it is 10 divided by the speed, held at 10: 20 gives 0.5, and 0.5 gives
  // 10, not 20.
  for (const Case& c : cases) EXPECT_NEAR(PaperPlane::SinkRate(c.flown, c.speed), c.sink, 1e-4f) << c.speed;

  PlacePlane(Vec3(-40, 10, 20));
  plane->OnTriggerEnter(*hit);
  ASSERT_TRUE(plane->playerIn);
  // A tenth of a second into the flight, well within the climb.
  Step(5);
  EXPECT_GT(planeBody->velocity().y, 0) << "rising";
  // 65 steps make 1.3 s, so the climb is over and the sink rate has turned positive.
  Step(60);
  EXPECT_NEAR(planeBody->velocity().y, -plane->sinkRate, 0.01f);
  EXPECT_GT(plane->sinkRate, 0);
}

TEST_F(PlaneTest, ARingBoostsToThirtyOneAndAHalfForOneSecondAndTheViewWidensWithSpeed) {
  PlacePlane(Vec3(-40, 20, 20));
  plane->OnTriggerEnter(*hit);
  Step(60);
  plane->Boost(eng::Vec2(0, 10));
  // 0.2 s after the ring, the boost is still on, and a speed of 31.5 gives a view of 31.5 + 50 =
  // 81.5.
  Step(10);
  EXPECT_FLOAT_EQ(plane->speed, 31.5f);
  EXPECT_NEAR(cams->waitVCam->fieldOfView, 81.5f, 0.01f) << "speed + 50";
  EXPECT_GT(plane->dir.y, 0.5f) << "turning toward the next ring";
  // Now 1.2 s have passed since the ring, more than the boost's one second.
  Step(50);
  EXPECT_LT(plane->speed, 31.5f) << "the boost is over";
  EXPECT_NEAR(cams->waitVCam->fieldOfView, plane->speed + 50, 0.6f);
}

TEST_F(PlaneTest, LeavingTheBoundsPutsTheBearBackAtItsStartAndLeavesThePlane) {
  PlacePlane(Vec3(-40, 20, 155));  // the bounds end at z 160
  plane->OnTriggerEnter(*hit);
  ASSERT_TRUE(plane->playerIn);
  // At 31.5 units a second the 20 steps cover about 12 units, enough to cross the 5 left to the
  // edge; the unboosted speed need not be.
  plane->Boost(eng::Vec2(0, 0));
  Step(20);
  EXPECT_FALSE(plane->playerIn);
  EXPECT_FALSE(player->inPlane);
  EXPECT_LT(glm::length(player->GetMotorPosition() - player->GetStartPos()), 0.5f);
  // The plane is not brought back with the bear: it stays out near the edge.
  EXPECT_GT(plane->transform().position().z, 158);
  EXPECT_FALSE(CinematicOn());
}

TEST_F(PlaneTest, AFlownPlaneTaggedPlayerIsNoPlayerToAPad) {
  eng::Object* pad = rt->Instantiate("Jump Pad", Vec3(-40, 0, 60), eng::kQuatIdentity);
  ASSERT_NE(pad, nullptr);
  PlacePlane(Vec3(-40, 10, 20));
  plane->OnTriggerEnter(*hit);
  // Boarding gives the plane the player's tag, so a pad that went by the tag alone would take it
  // for the bear.
  ASSERT_EQ(plane->object().tag(), "Player");
  pad->GetComponent<JumpPad>()->OnTriggerEnter(*plane->GetComponent<eng::BoxCollider>());
  EXPECT_TRUE(plane->playerIn) << "the pad leaves the flight alone";
}

TEST_F(PlaneTest, ThePlaneSpawnerBringsTheNearestPlaneToItsPose) {
  PlacePlane(Vec3(-10, 0.7f, 80));
  PlaneSpawner* spawner = Find("Plane Spawner")->GetComponent<PlaneSpawner>();
  ASSERT_NE(spawner, nullptr);
  spawner->OnTriggerEnter(*player->capsule.get());
  // The spawner's first child marks the pose where the plane should appear.
  const eng::Transform* pose = spawner->transform().GetChild(0);
  EXPECT_LT(glm::length(plane->transform().position() - pose->position()), 1e-3f);
  // The plane must arrive at rest, or it would drift off its mark.
  EXPECT_EQ(planeBody->velocity(), Vec3(0.0f));
}

}  // namespace
}  // namespace twk::test
