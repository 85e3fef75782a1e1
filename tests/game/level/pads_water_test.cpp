// Pads, surfaces and water volumes acting on the real bear.
#include "engine/core/object.h"
#include "game/level/pads/ball_spawner.h"
#include "game/level/pads/bouncy.h"
#include "game/level/pads/climbable.h"
#include "game/level/pads/conveyor_belt.h"
#include "game/level/pads/jump_pad.h"
#include "game/level/pads/player_attractor.h"
#include "game/level/water/water_controller.h"
#include "game/player/player_fixture.h"

using namespace eng;

namespace {

class PadsTest : public twk::test::PlayerTest {
 protected:
  template <class T>
  T* Zone(const Vec3& center, const Vec3& size, const std::string& name = "zone") {
    Object* o = Box(center, size, 0, "Untagged", true);
    o->setName(name);
    return o->AddComponent<T>();
  }
  void Steps(int n) { Frames(n, twk::test::kStep); }
  // The plane carries the "Player" tag but no PlayerController.
  Object* Plane(const Vec3& pos) {
    Object* o = rt->CreateObject("Paper Plane");
    o->SetActive(false);
    o->setTag("Player");
    o->transform().setPosition(pos);
    o->AddComponent<BoxCollider>();
    o->AddComponent<Rigidbody>()->isKinematic = true;
    o->SetActive(true);
    return o;
  }
};

TEST_F(PadsTest, JumpPadLaunchesOncePerTouch) {
  Ground();
  auto* pad = Zone<JumpPad>(Vec3(0, 0.3f, 0), Vec3(2, 0.6f, 2));
  Player(Vec3(0, 0.9f, 0));
  Steps(2);
  EXPECT_NEAR(player->yVelocity, 15.0f, 1.0f);
  EXPECT_GT(pad->nextJump, 0.0);
  const double armed = pad->nextJump;
  Steps(1);
  EXPECT_EQ(pad->nextJump, armed);
}

TEST_F(PadsTest, APlayerTaggedPlaneIsNotAPlayer) {
  auto* pad = Zone<JumpPad>(Vec3(0, 0.3f, 0), Vec3(2, 0.6f, 2));
  auto* updraft = Zone<PlayerAttractor>(Vec3(5, 0.3f, 0), Vec3(2, 0.6f, 2));
  auto* water = Zone<WaterController>(Vec3(10, -2, 0), Vec3(4, 4, 4));
  Plane(Vec3(0, 0.3f, 0));
  Plane(Vec3(5, 0.3f, 0));
  Plane(Vec3(10, -2, 0));
  Steps(3);
  EXPECT_EQ(pad->nextJump, 0.0) << "stays armed";
  EXPECT_FALSE(updraft->playerIn);
  EXPECT_FALSE(water->playerIn);
}

TEST_F(PadsTest, UpdraftAcceleratesWhileInside) {
  auto* up = Zone<PlayerAttractor>(Vec3(0, 50, 0), Vec3(4, 200, 4));
  up->startSpeed = 3;
  Player(Vec3(0, 5, 0));
  Steps(1);
  ASSERT_TRUE(up->playerIn);
  Steps(250);  // 5 s
  EXPECT_NEAR(up->speed, 3 + 10.0f, 0.1f);
  EXPECT_NEAR(player->yVelocity, up->speed, 0.5f);
}

TEST_F(PadsTest, ConveyorCarriesTheBear) {
  Ground();
  auto* belt = Zone<ConveyorBelt>(Vec3(0, 0.5f, 0), Vec3(4, 1, 40));
  belt->speed = 3;
  Player(Vec3(0, 0.9f, -10));
  Steps(51);
  EXPECT_NEAR(player->transform().position().z, -7.0f, 0.15f);
}

TEST_F(PadsTest, BouncySwitchesLayerByFallSpeed) {
  Object* o = Box(Vec3(0, -0.2f, 0), Vec3(4, 0.4f, 4), 13);
  auto* b = o->AddComponent<Bouncy>();
  Player(Vec3(0, 30, 0));
  // Falling faster than 12 from about 2.9 units up.
  int steps = 0;
  while (player->yVelocity >= -12 && steps < 200) {
    Steps(1);
    ++steps;
  }
  Steps(1);
  EXPECT_EQ(o->layer(), 8);
  player->yVelocity = -12;  // exactly -12 does not count, and the surface holds one more step
  Steps(1);
  EXPECT_TRUE(b->lastBounce);
  EXPECT_EQ(o->layer(), 8);
}

// The level's bouncy floor lies low enough for a walking bear to step onto it and stand there.
TEST_F(PadsTest, TheBouncyFloorIsLowEnoughToWalkOnto) {
  Ground();
  Object* floor = rt->Instantiate("Bouncy Surface", Vec3(0, 0.125f, 4), kQuatIdentity);
  ASSERT_NE(floor, nullptr);
  Player(Vec3(0, 0.9f, -2));
  Steps(5);
  Stick(0, 1);
  for (int i = 0; i < 100 && Pos().z < 3.5f; ++i) Steps(1);
  EXPECT_GE(Pos().z, 3.5f) << "the floor's edge stopped the bear";
  Stick(0, 0);
  Steps(30);
  EXPECT_TRUE(Grounded());
  EXPECT_NEAR(Pos().y, 0.25f + 0.9f, 0.05f) << "standing on it";
}

TEST_F(PadsTest, BounceMultipliesTheFallCappedAt30) {
  Object* o = Box(Vec3(0, -0.2f, 0), Vec3(4, 0.4f, 4), 13);
  auto* b = o->AddComponent<Bouncy>();
  Player(Vec3(0, 30, 0));
  Steps(1);
  struct Row { float v, expect; };
  for (Row r : {Row{-20, 22}, Row{-28, 30}, Row{-13, 14.3f}}) {
    player->isStomping = false;
    b->bounce = true;
    player->yVelocity = r.v;
    b->Bounce();
    EXPECT_NEAR(player->yVelocity, r.expect, 1e-3f) << r.v;
  }
  b->bounce = b->lastBounce = false;
  player->yVelocity = -20;
  b->Bounce();
  EXPECT_FLOAT_EQ(player->yVelocity, -20) << "no bounce while the surface rests";
}

TEST_F(PadsTest, WaterRegistersWhenDeepEnoughAndLetsGo) {
  Box(Vec3(0, -6.5f, 0), Vec3(20, 1, 20));
  auto* water = Zone<WaterController>(Vec3(0, -3, 0), Vec3(10, 6, 10), "Water");
  water->swimMovement = Vec2(1, 0);
  Player(Vec3(0, 2, 0));
  Steps(1);
  EXPECT_FLOAT_EQ(water->surface, 0.0f);
  int steps = 0;
  while (!water->playerIn && steps < 100) {
    Steps(1);
    ++steps;
    if (!water->playerIn) {
      EXPECT_GT(player->transform().position().y, -0.2f);
    }
  }
  ASSERT_TRUE(water->playerIn);
  EXPECT_TRUE(player->IsInWater());
  EXPECT_EQ(player->waterMovement, Vec2(1, 0));

  // The water rises: the swimmer follows the new surface.
  water->transform().setPosition(Vec3(0, -2, 0));
  Steps(1);
  water->UpdateSurface();
  EXPECT_FLOAT_EQ(water->surface, 1.0f);
  EXPECT_FLOAT_EQ(player->waterLevel, 1.0f);

  // Destroyed while swimming: the bear goes back to normal movement.
  Destroy(&water->object());
  Steps(1);
  EXPECT_FALSE(player->IsInWater());
}

// A roof less than a unit over the surface leaves no room to float: swimming under it takes the
// bear under, also in still water whose surface never moves.
TEST_F(PadsTest, ARoofOverTheSurfaceForcesTheSwimmingBearUnder) {
  Box(Vec3(0, -6.5f, 0), Vec3(30, 1, 30));
  Zone<WaterController>(Vec3(0, -3, 0), Vec3(20, 6, 20), "Water");
  Box(Vec3(6, 0.8f, 0), Vec3(6, 0.4f, 6));  // its underside 0.6 above the surface
  Player(Vec3(-4, 2, 0));
  Steps(60);
  ASSERT_EQ(player->playerState, PlayerController::PlayerState::Swimming);
  player->transform().setPosition(Vec3(6, 0, 0));
  player->motor->SetPosition(Vec3(6, 0, 0));
  Steps(3);
  EXPECT_EQ(player->playerState, PlayerController::PlayerState::Underwater);
  Steps(100);
  EXPECT_EQ(player->playerState, PlayerController::PlayerState::Underwater) << "no way up under the roof";
}

// level_1's pool: "Water" (x 60 to 70) touches "Water Current" (x 70 to 76), whose current
// pushes west across the seam. Wherever the bear crosses and whichever way it turns back, the
// volume it is in holds it, and the air it had goes with it.
TEST_F(PadsTest, TouchingWaterVolumesHandTheBearOverAtTheSeam) {
  struct Case {
    const char* what;
    Vec3 start;
    float stickX;  // held for the first second
  };
  const Case cases[] = {
      {"floating on the surface, carried west by the current", {74, -0.2f, -16}, 0},
      {"under water, carried west by the current", {74, -1.5f, -16}, 0},
      {"under water in the still pool, swimming east into the current and back", {69, -1.5f, -16}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* floor = Box(Vec3(68, -4.5f, -18), Vec3(16, 1, 12));
    Object* wall = Box(Vec3(59.5f, -2, -18), Vec3(1, 4, 12));
    auto* west = Zone<WaterController>(Vec3(65, -2.1f, -18), Vec3(10, 3.8f, 12), "Water");
    auto* east = Zone<WaterController>(Vec3(73, -2.1f, -18), Vec3(6, 3.8f, 12), "Water Current");
    west->object().setLayer(4);
    east->object().setLayer(4);
    east->swimMovement = Vec2(-2.5f, 0);
    Player(c.start);
    Steps(10);
    ASSERT_TRUE(player->IsInWater());
    if (c.stickX != 0) Stick(c.stickX, 0);
    bool crossed = false;
    for (int i = 0; i < 300; ++i) {
      if (i == 50) Stick(0, 0);
      Steps(1);
      const float x = Pos().x;
      crossed = crossed || (c.start.x < 70) != (x < 70);
      ASSERT_TRUE(player->IsInWater()) << "step " << i << " at x " << x;
      ASSERT_TRUE(x < 70 ? west->playerIn : east->playerIn) << "step " << i << " at x " << x;
    }
    EXPECT_TRUE(crossed);
    if (c.start.y < -1) {
      EXPECT_LT(player->oxygen, player->maxOxygen - 0.5f) << "no fresh air at the seam";
    }
    for (Object* o : {floor, wall, &west->object(), &east->object(), &player->object()}) Destroy(o);
    Steps(1);
  }
}

TEST_F(PadsTest, ClimbableWallTakesTheBearAndRefusesItFor05s) {
  Ground();
  Box(Vec3(0, 3, 1), Vec3(4, 6, 0.5f));
  auto* wall = Zone<Climbable>(Vec3(0, 3, 0.4f), Vec3(3.6f, 6, 0.8f));
  Player(Vec3(0, 0.9f, -0.2f));
  Steps(2);
  EXPECT_TRUE(wall->playerIn);
  EXPECT_EQ(player->playerState, PlayerController::PlayerState::Climbing);
  wall->ExitClimb();
  EXPECT_FALSE(wall->coll->enabled());
  Steps(20);
  EXPECT_FALSE(wall->coll->enabled());
  Steps(10);
  EXPECT_TRUE(wall->coll->enabled());
}

// The dispenser makes a ball every half second while something tagged "Player" stands in it,
// tosses it up, and keeps at most maxBallCount + 1 by removing the oldest.
TEST_F(PadsTest, BallSpawnerTossesBallsAndDropsTheOldest) {
  Object* holder = rt->CreateObject("Balls");
  holder->transform().setPosition(Vec3(20, 2, 0));
  auto* spawner = Zone<BallSpawner>(Vec3(0, 0.5f, 0), Vec3(2, 1, 2), "Dispenser");
  spawner->ballPrefab = "Ball";
  spawner->ballHolder = holder;
  spawner->maxBallCount = 2;
  // Steps until the newest child changes (at most `limit`); the steps taken.
  auto untilNewBall = [&](int limit) {
    Object* last = holder->childCount() ? holder->child(holder->childCount() - 1) : nullptr;
    for (int i = 1; i <= limit; ++i) {
      Steps(1);
      if (holder->childCount() && holder->child(holder->childCount() - 1) != last) return i;
    }
    return -1;
  };
  EXPECT_EQ(untilNewBall(5), -1) << "nobody in the trigger";

  Object* plane = Plane(Vec3(0, 0.5f, 0));  // the tag is all the dispenser asks for
  ASSERT_GT(untilNewBall(3), 0);
  ASSERT_EQ(holder->childCount(), 1);
  Object* first = holder->child(0);
  EXPECT_EQ(first->name(), "Ball");
  EXPECT_EQ(first->transform().position(), Vec3(20, 2, 0));
  Steps(1);
  auto* body = first->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  // (a, 30, b) for one 0.02 s step on 1 kg, a and b within [-10, 9], less gravity.
  EXPECT_GT(body->velocity().y, 0.2f);
  EXPECT_LE(std::fabs(body->velocity().x), 0.2f + 1e-4f);
  EXPECT_LE(std::fabs(body->velocity().z), 0.2f + 1e-4f);
  const Handle<Object> oldest = first;

  // 0.5 s apart: 25 steps, 26 where the summed clock falls just short.
  EXPECT_NEAR(1 + untilNewBall(30), 25, 1);
  EXPECT_NEAR(untilNewBall(30), 25, 1);
  EXPECT_EQ(holder->childCount(), 3);
  EXPECT_TRUE(oldest) << "maxBallCount + 1 may lie around";
  EXPECT_NEAR(untilNewBall(30), 25, 1);
  Steps(1);
  EXPECT_FALSE(oldest) << "the oldest goes when a fourth comes";
  EXPECT_EQ(holder->childCount(), 3);

  Destroy(plane);
  EXPECT_EQ(untilNewBall(60), -1) << "no balls once the trigger is empty";
}

}  // namespace
