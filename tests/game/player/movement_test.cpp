// Ground and air movement, jumps, surfaces, platforms, pads and bounces at the 0.02 s step with
// scripted input.
#include "game/level/pads/bouncy.h"
#include "player_fixture.h"

#include <algorithm>
#include <cmath>

using namespace eng;
using twk::test::kStep;
using twk::test::PlayerTest;

TEST_F(PlayerTest, TemplateStandsOnTheGroundWithNormalConstants) {
  Ground();
  Player(Vec3(0, 1.2f, 0));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(player->playerState, PlayerController::PlayerState::Normal);
  EXPECT_EQ(player->speed, 9);
  EXPECT_EQ(player->jumpForce, 10);
  EXPECT_EQ(player->gravity, 25);
  EXPECT_NEAR(Pos().y, 0.9f, 0.02f);
  EXPECT_EQ(player->object().tag(), "Player");
  EXPECT_EQ(player->object().layer(), 14);
  EXPECT_FALSE(player->attackTrigger->activeSelf());
  EXPECT_TRUE(player->shadow);
  EXPECT_EQ(player->shadow->parent(), nullptr) << "the shadow is detached on the first frame";
}

TEST_F(PlayerTest, RunsAtNormalSpeedAndTurnsAt600DegreesPerSecond) {
  Ground();
  Player();
  ASSERT_TRUE(Settle());
  ASSERT_NEAR(Yaw(), 0, 1e-3f);
  Stick(1, 0);  // right: a quarter turn from +z
  Step(2);       // polled after this frame's step, turned toward from the next one's
  float last = Yaw();
  int fullTurnSteps = 0;
  for (int i = 0; i < 12; ++i) {
    Step();
    const float y = Yaw();
    if (y < 89.9f) {
      EXPECT_NEAR(y - last, 600 * kStep, 0.05f) << "step " << i;
      ++fullTurnSteps;
    }
    last = y;
  }
  EXPECT_NEAR(Yaw(), 90, 1e-2f);
  EXPECT_GE(fullTurnSteps, 5);
  // The smoothed stick reaches full deflection; the speed follows it at 9 units/s.
  Step(150);
  EXPECT_NEAR(glm::length(TWKInput::moveInput()), 1.0f, 1e-3f);
  EXPECT_NEAR(player->dir.x, 9.0f, 0.01f);
  const Vec3 before = Pos();
  Step(10);
  EXPECT_NEAR((Pos().x - before.x) / (10 * kStep), 9.0f, 0.02f);
  EXPECT_NEAR(Pos().y, 0.9f, 0.02f);
}

TEST_F(PlayerTest, JumpPeaksAboutTwoUnitsUpAtAboutPointFourSeconds) {
  Ground();
  Player();
  ASSERT_TRUE(Settle());
  Step(5);
  const float y0 = Pos().y;
  Press("Jump");
  EXPECT_FLOAT_EQ(player->yVelocity, 10.0f);
  float top = y0, topTime = 0;
  for (int i = 1; i <= 60; ++i) {
    Step();
    if (Pos().y > top) {
      top = Pos().y;
      topTime = i * kStep;
    }
  }
  EXPECT_NEAR(top - y0, 2.0f, 0.15f);
  EXPECT_NEAR(topTime, 0.4f, 0.03f);
  EXPECT_TRUE(Grounded());
}

TEST_F(PlayerTest, GravityStopsAtFortyAndAFallBelowMinusHundredReturnsToTheStart) {
  Player(Vec3(3, 0, 4), 30);  // nothing to stand on
  float slowest = 0, lowest = 0;
  bool reset = false;
  for (int i = 0; i < 300 && !reset; ++i) {
    Step();
    slowest = std::min(slowest, player->yVelocity);
    lowest = std::min(lowest, Pos().y);
    if (lowest < -100 && Pos().y > -1) reset = true;
  }
  EXPECT_FLOAT_EQ(slowest, -40.0f);
  ASSERT_TRUE(reset);
  EXPECT_NEAR(Pos().x, 3, 1e-3f);
  EXPECT_NEAR(Pos().z, 4, 1e-3f);
  EXPECT_NEAR(Yaw(), 30, 0.01f);
  EXPECT_GT(player->yVelocity, -1.0f) << "the reset stops the fall";
}

TEST_F(PlayerTest, CoyoteJumpKeepsTheAirJumpAndAGroundJumpDoesNot) {
  Box(Vec3(-10, -0.5f, 0), Vec3(20, 1, 20));  // ends at x = 0
  Player(Vec3(-1, 0.9f, 0), 90);
  ASSERT_TRUE(Settle());
  Stick(1, 0);
  int guard = 0;
  while (Grounded() && guard++ < 200) Step();
  ASSERT_FALSE(Grounded());
  Stick(0, 0);
  Step(3);  // well within 0.2 s of leaving the edge
  ASSERT_EQ(AnimState(), "falling");
  Press("Jump");
  EXPECT_NEAR(player->yVelocity, 10 - 25 * kStep, 1e-4f) << "a full ground jump";
  EXPECT_FALSE(player->doubleJumped) << "the air jump is still there";
  Step(5);
  Press("Jump");
  EXPECT_TRUE(player->doubleJumped);
}

TEST_F(PlayerTest, LateJumpAfterWalkingOffIsTheDoubleJump) {
  Box(Vec3(-10, -0.5f, 0), Vec3(20, 1, 20));
  Player(Vec3(-1, 0.9f, 0), 90);
  ASSERT_TRUE(Settle());
  Stick(1, 0);
  int guard = 0;
  while (Grounded() && guard++ < 200) Step();
  Stick(0, 0);
  Step(12);  // 0.24 s: past the coyote time
  Press("Jump");
  EXPECT_TRUE(player->doubleJumped);
  EXPECT_NEAR(player->yVelocity, 10 - 25 * kStep, 1e-4f);
}

// The double jump: the lift when below it, 2 more when rising faster.
TEST_F(PlayerTest, DoubleJumpLiftsToTheJumpForceOrAddsTwo) {
  struct Case {
    float rising;  // vertical speed given just before the air jump
    float expected;
  } cases[] = {{-6, 10}, {4, 10}, {20, 22}};
  for (const Case& c : cases) {
    Ground();
    Player(Vec3(0, 20, 0));
    Step(15);  // past the coyote time of the start
    player->yVelocity = c.rising + 25 * kStep;  // gravity of the next step comes off after the jump
    Press("Jump");
    EXPECT_NEAR(player->yVelocity, c.expected - 25 * kStep, 1e-3f) << "rising " << c.rising;
    EXPECT_TRUE(player->doubleJumped);
    // A second air jump is refused.
    const float v = player->yVelocity;
    Press("Jump");
    EXPECT_NEAR(player->yVelocity, v - 2 * 25 * kStep, 1e-3f);
    Destroy(&player->object());
    Step();
    TWKInput::lastJumpPress = -1;
  }
}

TEST_F(PlayerTest, BufferedJumpFiresOnTheThirdGroundStepAfterLanding) {
  Ground();
  Player(Vec3(0, 2.5f, 0));
  Step();
  player->doubleJumped = true;  // the air jump is spent: the press only counts on the ground
  int landing = -1, jumped = -1;
  bool pressed = false;
  for (int i = 0; i < 100 && jumped < 0; ++i) {
    // Pressed while falling, shortly before the landing: kept by the 0.2 s buffer.
    if (!pressed && Pos().y < 1.2f) {
      Button("Jump", true);
      pressed = true;
    } else if (pressed) {
      Button("Jump", false);
    }
    Step();
    if (landing < 0 && Grounded()) landing = i;
    if (landing >= 0 && player->yVelocity > 0) jumped = i;
  }
  ASSERT_TRUE(pressed);
  ASSERT_GE(landing, 0);
  ASSERT_GE(jumped, 0);
  EXPECT_EQ(jumped - landing, 2) << "landing step, one refused step, then the jump";
}

TEST_F(PlayerTest, LongJumpNeedsTheStickAndRoomAhead) {
  struct Case {
    const char* name;
    float stick;
    bool wall;
    bool longJump;
  } cases[] = {{"full stick, open ground", 1, false, true},
               {"stick barely pushed", 0.6f, false, false},
               {"wall within 0.7", 1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* ground = Ground();
    Player();
    ASSERT_TRUE(Settle());
    Object* wall = c.wall ? Box(Vec3(0, 1, 0.6f + 0.5f), Vec3(4, 4, 1)) : nullptr;  // face 0.6 ahead
    Stick(0, c.stick);
    Step(120);  // the smoothed stick settles; the wall holds the player back
    PressTogether("Attack", "Jump");
    EXPECT_EQ(player->longJumping, c.longJump);
    if (c.longJump) {
      EXPECT_NEAR(player->yVelocity, 11, 1e-4f);
      EXPECT_NEAR(player->dashDirection.y, 14.4f, 1e-3f);
      EXPECT_NEAR(player->dashDirection.x, 0, 1e-3f);
      EXPECT_TRUE(player->doubleJumped) << "no air jump after a long jump";
      EXPECT_FALSE(player->isAttacking);
    } else {
      EXPECT_NEAR(player->yVelocity, 10, 1e-4f);
    }
    Stick(0, 0);
    Destroy(&player->object());
    Destroy(ground);
    if (wall) Destroy(wall);
    Step();
  }
}

TEST_F(PlayerTest, LongJumpHoldsItsDashHalfASecondAgainstReversedSteering) {
  Ground();
  Player();
  ASSERT_TRUE(Settle());
  Stick(0, 1);
  Step(120);
  PressTogether("Attack", "Jump");
  ASSERT_TRUE(player->longJumping);
  Stick(0, -1);
  // Forced for 0.5 s: full strength, and the reversed wish is dropped.
  int reversed = 0;
  for (int i = 0; i < 22; ++i) {
    const float wish = TWKInput::moveInput().y;  // what this step reads
    Step();
    ASSERT_NEAR(player->dashDirection.y, 14.4f, 1e-3f) << "step " << i;
    if (wish < 0) {
      ++reversed;
      ASSERT_NEAR(player->dir.z, 14.4f, 1e-3f) << "step " << i;
    }
  }
  EXPECT_GE(reversed, 10);
  Step(4);
  EXPECT_LT(player->dashDirection.y, 14.3f) << "then steering bleeds it";
  // Turning is held to 40 degrees per second while long-jumping.
  EXPECT_LT(std::fabs(DeltaAngle(0, Yaw())), 40 * 27 * kStep + 1);
}

TEST_F(PlayerTest, IceKeepsTwoPercentOfTheWishPerStep) {
  for (const char* tag : {"Ice", "Untagged"}) {
    SCOPED_TRACE(tag);
    Object* ground = Ground(0, tag);
    Player();
    ASSERT_TRUE(Settle());
    Stick(0, 1);
    Step(2);
    if (std::string(tag) == "Ice") {
      // The wish is 9 x stick; the step keeps 98 % of the last velocity.
      EXPECT_LT(HSpeed(), 0.1f);
      EXPECT_TRUE(player->isOnIce);
    }
    Step(400);
    Stick(0, 0);
    Step(30);  // the smoothed stick drops to neutral
    ASSERT_EQ(TWKInput::moveInput(), Vec2(0.0f));
    const float v0 = HSpeed();
    Step(2);
    if (std::string(tag) == "Ice") {
      // The step blends from the velocity of the previous step: two steps keep 98 %.
      EXPECT_GT(v0, 1.0f);
      EXPECT_NEAR(HSpeed() / v0, 0.98f, 1e-4f);
    } else {
      EXPECT_EQ(v0, 0.0f);
    }
    Destroy(&player->object());
    Destroy(ground);
    Step();
  }
}

TEST_F(PlayerTest, HoneySlowsToAFifth) {
  Ground();
  Box(Vec3(0, 1, 60), Vec3(10, 2, 10), 0, "Honey", true);
  Player();
  ASSERT_TRUE(Settle());
  Stick(0, 1);
  Step(120);
  const float free = HSpeed();
  EXPECT_NEAR(free, 9.0f, 0.01f);
  int guard = 0;
  while (!player->IsInHoney() && guard++ < 200) Step();
  ASSERT_TRUE(player->IsInHoney());
  Step(2);
  EXPECT_NEAR(HSpeed(), 9.0f * 0.2f, 0.01f);
}

namespace {
// Moves its kinematic body at a fixed velocity.
struct Drive : Component, MoverController {
  Vec3 velocity{0.0f};
  void UpdateMovement(Vec3& p, Quat&, float dt) override { p += velocity * dt; }
};
}  // namespace

class PlatformTest : public PlayerTest {
 protected:
  Object* Platform(const Vec3& velocity) {
    Object* o = Box(Vec3(0, -0.25f, 0), Vec3(6, 0.5f, 6), 9);
    o->SetActive(false);
    o->AddComponent<Rigidbody>()->isKinematic = true;
    auto* m = o->AddComponent<PhysicsMover>();
    auto* d = o->AddComponent<Drive>();
    d->velocity = velocity;
    m->setController(d);
    o->SetActive(true);
    return o;
  }
};

TEST_F(PlatformTest, RisingPlatformAddsItsSpeedToAJumpAndASinkingOneTakesNothing) {
  for (float v : {3.0f, -2.0f}) {
    SCOPED_TRACE(v);
    Object* p = Platform(Vec3(0, v, 0));
    Player(Vec3(0, 0.9f, 0));
    ASSERT_TRUE(Settle());
    Step(10);
    ASSERT_TRUE(Grounded());
    ASSERT_TRUE(player->IsOnMovingPlatform());
    EXPECT_NEAR(player->GetParentDir().y, v, 0.05f);
    Press("Jump");
    EXPECT_NEAR(player->yVelocity, std::max(10.0f, 10 + v), 0.05f) << "platform " << v;
    Destroy(&player->object());
    Destroy(p);
    Step();
    TWKInput::lastJumpPress = -1;
  }
}

TEST_F(PlatformTest, MovingPlatformVelocityIsCarriedIntoTheAir) {
  Platform(Vec3(4, 0, 0));
  Player(Vec3(0, 0.9f, 0));
  ASSERT_TRUE(Settle());
  Step(10);
  const float x0 = Pos().x;
  Step(10);
  EXPECT_NEAR((Pos().x - x0) / (10 * kStep), 4, 0.05f) << "carried while standing";
  Press("Jump");
  Step(2);
  ASSERT_FALSE(Grounded());
  EXPECT_NEAR(player->dashDirection.x, 4, 0.05f);
  const float x1 = Pos().x;
  Step(10);
  EXPECT_NEAR((Pos().x - x1) / (10 * kStep), 4, 0.05f) << "and keeps it in the air";
}

TEST_F(PlayerTest, BounceIsTenPercentMoreCappedAtThirty) {
  Ground();
  Player(Vec3(0, 30, 0));
  Step();
  struct Case {
    float falling, expected;
  } cases[] = {{-10, 11}, {-20, 22}, {-29, 30}, {-40, 30}, {5, 5.5f}};
  for (const Case& c : cases) {
    player->yVelocity = c.falling;
    player->doubleJumped = true;
    player->canAttack = false;
    player->Bounce();
    EXPECT_NEAR(player->yVelocity, c.expected, 1e-4f) << c.falling;
    EXPECT_FALSE(player->doubleJumped);
    EXPECT_TRUE(player->canAttack);
  }
}

TEST_F(PlayerTest, BouncySurfaceBouncesAFallingPlayer) {
  Object* pad = Box(Vec3(0, -0.5f, 0), Vec3(10, 1, 10), 8);
  pad->AddComponent<Bouncy>();
  Player(Vec3(0, 6, 0));
  float before = 0;
  bool bounced = false;
  for (int i = 0; i < 100 && !bounced; ++i) {
    before = player->yVelocity;
    Step();
    bounced = player->yVelocity > 0;
  }
  ASSERT_TRUE(bounced);
  EXPECT_NEAR(player->yVelocity, std::min(std::fabs(before) * 1.1f, 30.0f) - 25 * kStep, 1e-3f);
}

TEST_F(PlayerTest, JumpPadLaunchesAndSetDashHoldsItsVerticalPart) {
  Ground();
  Player();
  ASSERT_TRUE(Settle());
  player->doubleJumped = true;
  player->JumpPad(Vec3(2, 18, 0));
  EXPECT_FALSE(player->doubleJumped);
  EXPECT_EQ(AnimState(), "jump_pad");
  EXPECT_FLOAT_EQ(player->yVelocity, 18);
  EXPECT_EQ(player->dashDirection, Vec2(2, 0));
  Step();
  EXPECT_FALSE(Grounded());
  EXPECT_GT(Pos().y, 1.2f);
  // A small vertical part leaves the vertical speed alone.
  player->yVelocity = 3;
  player->SetDash(Vec3(5, 0.05f, 1));
  EXPECT_FLOAT_EQ(player->yVelocity, 3);
  EXPECT_EQ(player->dashDirection, Vec2(5, 1));
}

// A head landing seen in the step just before touching down must not fire at a later take-off.
TEST_F(PlayerTest, EnemyHeadLandingIsClearedByTheLanding) {
  Ground();
  Player(Vec3(0, 1.6f, 0));
  bool armed = false;
  for (int i = 0; i < 100 && !Grounded(); ++i) {
    const float gap = Pos().y - 0.9f;
    if (!armed && gap < 0.06f) {
      player->jumpedOnEnemy = true;  // as the head trigger sets it after a motor step
      armed = true;
    }
    Step();
  }
  ASSERT_TRUE(armed);
  ASSERT_TRUE(Grounded());
  EXPECT_FALSE(player->jumpedOnEnemy);
  Step(5);
  Press("Jump");
  Step();
  EXPECT_NEAR(player->yVelocity, 10 - 25 * kStep, 1e-4f) << "an ordinary first air step";
}

TEST_F(PlayerTest, IgnoredCollidersAreSkippedAndDroppedWhenDestroyed) {
  Object* floor = Ground();
  Object* shelf = Box(Vec3(0, 2.5f, 0), Vec3(4, 1, 4));
  Player(Vec3(0, 3.9f, 0));
  ASSERT_TRUE(Settle());
  player->IgnoreCollider(shelf->GetComponent<Collider>(), true);
  ASSERT_EQ(player->ignoredColliders.size(), 1u);
  Step(60);
  EXPECT_NEAR(Pos().y, 0.9f, 0.05f) << "fell through the ignored shelf";
  Destroy(shelf);
  Step(2);  // gone at the end of the frame, dropped by the next step
  EXPECT_TRUE(player->ignoredColliders.empty());
  EXPECT_TRUE(player->IsColliderValidForCollisions(*floor->GetComponent<Collider>()));
}
