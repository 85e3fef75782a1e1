// Attacks, dive, stomp, knock-back, ledge grab, climbing and carrying at the 0.02 s step.
#include "game/enemies/enemy_base.h"
#include "game/level/pads/climbable.h"
#include "game/level/grabbable_object.h"
#include "player_fixture.h"

#include <cmath>

using namespace eng;
using twk::test::kStep;
using twk::test::PlayerTest;

namespace {

// Counts the player's hits.
class CountingEnemy : public EnemyBase {
 public:
  // The override does not call the base, so a hit has no other effect and a second hit on the same
  // enemy would show up as 2.
  int hits = 0;
  void HitByPlayer(bool) override { ++hits; }
};

}  // namespace

// Times here are counted in steps: 50 make a second. A vertical speed read after a step usually
// has that step's gravity taken off, 25 * 0.02 = 0.5. Tests that play several cases in one body
// remove the old player and reset the input themselves.
class ActionsTest : public PlayerTest {
 protected:
  // Airborne, far above the ground, past the start-up times.
  void Airborne(float height = 40) {
    Ground();
    // The ten steps take 0.2 s and cost only about half a unit of height at gravity 25.
    Player(Vec3(0, height, 0));
    Step(10);
    ASSERT_FALSE(Grounded());
  }
  // Runs forward at full speed and jumps.
  void RunAndJump() {
    Ground();
    Player();
    ASSERT_TRUE(Settle());
    // The stick is still pushed forward on return, so the caller has to centre it.
    Stick(0, 1);
    Step(120);
    Press("Jump");
    Step(3);
  }
  CountingEnemy* Enemy(const Vec3& pos) {
    Object* o = rt->CreateObject("Enemy");
    o->transform().setPosition(pos);
    return o->AddComponent<CountingEnemy>();
  }
};

TEST_F(ActionsTest, SwipeShowsTheHitBoxFromPoint15ToPoint45Seconds) {
  Ground();
  Player();
  ASSERT_TRUE(Settle());
  Press("Attack");
  EXPECT_TRUE(player->isAttacking);
  EXPECT_FALSE(player->canAttack);
  EXPECT_FALSE(player->attackTrigger->activeSelf());
  // The samples lie clear of the switching times: 9 steps are 0.18 s, just after 0.15, and 16 more
  // make 0.5 s, just after 0.45.
  Step(9);  // 0.18 s (waits resume in the frame's routine phase)
  EXPECT_TRUE(player->attackTrigger->activeSelf());
  Step(16);  // 0.5 s
  EXPECT_FALSE(player->attackTrigger->activeSelf());
  EXPECT_FALSE(player->isAttacking);
  EXPECT_TRUE(player->canAttack) << "given back by the ground step";
}

TEST_F(ActionsTest, TapInTheAirDivesForwardFasterFromARun) {
  struct Case {
    const char* name;
    bool run;
    float dash;
  } cases[] = {{"standing", false, 6}, {"full run", true, 19.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.run) RunAndJump();
    else Airborne();
    Press("Attack");
    Step();  // the release reaches the air step
    ASSERT_TRUE(player->isDiving);
    EXPECT_NEAR(glm::length(player->dashDirection), c.dash, 0.02f);
    EXPECT_NEAR(player->dashDirection.x, 0, 0.02f) << "along the facing";
    // The dive sets an upward 6 and the same step takes 0.5 off, leaving 5.5.
    EXPECT_NEAR(player->yVelocity, 6 - 25 * kStep, 1e-3f);
    EXPECT_EQ(AnimState(), "dive");
    EXPECT_EQ(player->isAttacking, c.dash > 10) << "the hit-box is live only while fast";
    Stick(0, 0);
    rt->DestroyImmediate(&player->object());
    // The boxes go too, so the next case builds its ground afresh.
    for (Object* o : rt->FindAllWithTag("Untagged"))
      if (o->name() == "Box") rt->DestroyImmediate(o);
    // The press times are static and outlive the player; without the reset a press from this case
    // could still be on record for the next one.
    TWKInput::lastJumpPress = TWKInput::lastAttackPress = -1;
    Step();
  }
}

TEST_F(ActionsTest, HoldStompsPlungesAndBouncesSixOrThirteenAndAHalf) {
  for (bool releaseAtLanding : {false, true}) {
    SCOPED_TRACE(releaseAtLanding ? "released at the landing" : "held");
    Airborne(12);
    Button("Attack", true);
    // One guard runs through all three loops, so 50, 100 and 200 are running totals, about 1, 2
    // and 4 s. It ends a loop whose state never comes instead of hanging the test.
    int guard = 0;
    while (!player->isStomping && guard++ < 50) Step();
    ASSERT_TRUE(player->isStomping);
    EXPECT_GT(player->attackHoldedTime, 0.25f);
    // The step's gravity comes off after the stomp sets its speed.
    EXPECT_FLOAT_EQ(player->yVelocity, 1 - 25 * kStep) << "a short hang first";
    while (player->attackHoldedTime < 0.4f && guard++ < 100) Step();
    // One more step, so that the hold time now past 0.4 s is acted on before the speed is read.
    Step();
    ASSERT_FLOAT_EQ(player->yVelocity, -30 - 25 * kStep) << "then the plunge";
    while (player->isStomping && guard++ < 200) Step();
    ASSERT_FALSE(player->isStomping);
    // The landing leaves the hold time below the boost threshold. Letting go in that state gives
    // the high bounce of 13.5; holding on gives 6.
    EXPECT_LT(player->attackHoldedTime, PlayerController::stompBoostThreshold);
    if (releaseAtLanding) Button("Attack", false);
    float firstRise = 0;
    for (int i = 0; i < 30 && firstRise == 0; ++i) {
      Step();
      // Keeps the first upward speed only, before gravity has reduced it.
      if (player->yVelocity > 0) firstRise = player->yVelocity;
    }
    EXPECT_NEAR(firstRise, releaseAtLanding ? 13.5f : 6.0f, 1e-3f);
    // In the held case the button is still down here; it must be up before the next player is
    // made.
    Button("Attack", false);
    Step(2);
    rt->DestroyImmediate(&player->object());
    TWKInput::lastJumpPress = TWKInput::lastAttackPress = -1;
  }
}

TEST_F(ActionsTest, StompLandingHitsEveryEnemyWithinFourUnits) {
  Airborne(12);
  // Distances along the ground from the landing point: 3 and about 2.83 are inside the radius of
  // 4, 4.5 is outside. One of the hit enemies is behind the bear, so the facing does not matter.
  CountingEnemy* near = Enemy(Vec3(3, 0.9f, 0));
  CountingEnemy* behind = Enemy(Vec3(-2, 0.9f, -2));
  CountingEnemy* far = Enemy(Vec3(4.5f, 0.9f, 0));
  Button("Attack", true);
  int guard = 0;
  while (!player->requestingStompBounce && player->attackHoldedTime > -5 && guard++ < 300) Step();
  // The landing itself drops the hold time from a positive value to below -9, which is why the
  // loop can use -5 as its sign of a landing.
  ASSERT_LT(player->attackHoldedTime, -9);
  EXPECT_EQ(near->hits, 1);
  EXPECT_EQ(behind->hits, 1);
  EXPECT_EQ(far->hits, 0);
}

TEST_F(ActionsTest, StompReleasedHighIsCancelledAndNoneStartsNearTheGround) {
  // From this height the ground is far away, so the stomp can end only through the release.
  Airborne(40);
  Button("Attack", true);
  int guard = 0;
  while (!player->isStomping && guard++ < 50) Step();
  ASSERT_TRUE(player->isStomping);
  Button("Attack", false);
  while (player->isStomping && guard++ < 50) Step();
  EXPECT_FALSE(player->isStomping);
  EXPECT_FALSE(player->canAttack);
  EXPECT_FLOAT_EQ(player->yVelocity, -5 - 25 * kStep);
  EXPECT_EQ(AnimState(), "dive_flip");
  rt->DestroyImmediate(&player->object());

  // Held over ground less than 1.5 below: no stomp.
  Player(Vec3(0, 2.0f, 0));
  Step(10);
  // The start-up steps have already cost about half a unit of fall, so height and speed are set
  // back to give a known start.
  player->SetPosition(Vec3(0, 2.0f, 0));
  player->yVelocity = 0;
  Button("Attack", true);
  // 14 steps are 0.28 s, just past the 0.25 s hold that starts a stomp higher up, so it is the
  // nearby ground that prevents it.
  Step(14);
  EXPECT_FALSE(player->isStomping);
}

TEST_F(ActionsTest, FastDiveIntoAWallKnocksBackAndASlowOneJustStops) {
  struct Case {
    const char* name;
    bool run;
    bool knocked;
  } cases[] = {{"fast", true, true}, {"slow", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ground();
    Object* wall = Box(Vec3(0, 3, 14), Vec3(20, 6, 1));
    // The wall's near face is at z 13.5. The fast case needs the run-up from 0; the slow one
    // starts 3 units away and dives from standing.
    Player(Vec3(0, 0.9f, c.run ? 0 : 10.5f));
    ASSERT_TRUE(Settle());
    if (c.run) {
      Stick(0, 1);
      Step(60);  // z about 8: the wall face at 13.5
    }
    Press("Jump");
    Press("Attack");
    Step();
    ASSERT_TRUE(player->isDiving);
    Stick(0, 0);
    bool knocked = false, stopped = false;
    // Ends at whichever comes first, the knock-back or the end of the dive, within 0.8 s.
    for (int i = 0; i < 40 && !knocked && !stopped; ++i) {
      Step();
      knocked = player->isKnocked;
      stopped = !player->isDiving;
    }
    EXPECT_EQ(knocked, c.knocked);
    EXPECT_FALSE(player->isDiving);
    if (c.knocked) {
      // dashDirection is horizontal and its y is world z, so -3 points back from the wall; the
      // rise is kept in yVelocity.
      EXPECT_NEAR(player->dashDirection.y, -3, 0.05f) << "bounced off at 3 units/s";
      EXPECT_EQ(AnimState(), "damage");
      // 26 steps are 0.52 s, just over the knock-back time.
      Step(26);
      EXPECT_FALSE(player->isKnocked) << "for 0.5 s";
    }
    rt->DestroyImmediate(&player->object());
    rt->DestroyImmediate(wall);
    TWKInput::lastJumpPress = TWKInput::lastAttackPress = -1;
  }
}

class LedgeTest : public ActionsTest {
 protected:
  // A block whose top is at 2.6 and whose face is 0.52 ahead of a player at the origin facing +z.
  Object* Block(const std::string& tag = "Untagged") {
    Ground();
    return Box(Vec3(0, 1.3f, 2.52f), Vec3(4, 2.6f, 4), 0, tag);
  }
  // The default 60 steps are 1.2 s, while the fall from 4.2 to the ground takes about half a
  // second. A false result therefore means the ledge was passed, not that time ran out.
  bool FallUntilHanging(int steps = 60) {
    for (int i = 0; i < steps; ++i) {
      Step();
      if (player->grabLedge) return true;
    }
    return false;
  }
};

TEST_F(LedgeTest, FallingBesideALedgeHangsThreeTenthsBelowItsTop) {
  Object* block = Block();
  Player(Vec3(0, 4.2f, 0));
  ASSERT_TRUE(FallUntilHanging());
  Object* anchor = player->grabLedgeAnchor.get();
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->name(), "Grab Ledge Anchor");
  // Being a child of the block, the anchor moves with it and is destroyed with it.
  EXPECT_EQ(anchor->parent(), block);
  EXPECT_NEAR(anchor->transform().position().y, 2.3f, 1e-3f);
  EXPECT_TRUE(player->doubleJumped);
  EXPECT_FALSE(player->canAttack);
  Step(30);
  EXPECT_TRUE(player->grabLedge);
  // Still at the anchor's height after 0.6 s, so gravity does not pull on a hanging player.
  EXPECT_NEAR(Pos().y, 2.3f, 0.01f);
  EXPECT_NEAR(Pos().z, 0, 0.01f);
  EXPECT_EQ(player->dir, Vec3(0.0f));
  EXPECT_EQ(AnimState(), "grab_ledge");

  Press("Jump");
  EXPECT_FALSE(player->grabLedge);
  EXPECT_NEAR(player->yVelocity, 10, 1e-3f);
  Step();
  EXPECT_FALSE(player->grabLedgeAnchor) << "the anchor is removed";
  // Not caught again while rising, nor in the first 0.25 s.
  for (int i = 0; i < 12; ++i) {
    Step();
    EXPECT_FALSE(player->grabLedge) << i;
  }
}

TEST_F(LedgeTest, AttackDropsFromTheLedgeAndNoLedgeGrabTopsAreNotCaught) {
  Block();
  Player(Vec3(0, 4.2f, 0));
  ASSERT_TRUE(FallUntilHanging());
  Step(5);
  Press("Attack");
  EXPECT_FALSE(player->grabLedge);
  EXPECT_EQ(AnimState(), "falling");
  rt->DestroyImmediate(&player->object());
  // The first block has to go as well: it stands where the next one will, and its top would still
  // catch the player.
  for (Object* o : rt->FindAllWithTag("Untagged"))
    if (o->name() == "Box") rt->DestroyImmediate(o);

  Block("NoLedgeGrab");
  Player(Vec3(0, 4.2f, 0));
  EXPECT_FALSE(FallUntilHanging());
}

// Death, damage and set-position let go of a ledge that may not be held.
TEST_F(LedgeTest, LettingGoWithoutAnAnchorRunsTheRest) {
  Ground();
  Player();
  ASSERT_TRUE(Settle());
  ASSERT_FALSE(player->grabLedgeAnchor);
  // Lets 0.4 s pass, so that the grab time matches the present only if GrabLedge(false) wrote it.
  Step(20);
  // Set by hand to show that the call clears the dive even with no anchor to remove.
  player->isDiving = true;
  player->GrabLedge(false);
  EXPECT_FALSE(player->isDiving);
  EXPECT_FALSE(player->grabLedge);
  EXPECT_NEAR(player->lastLedgeGrabTime, Time::time(), 1e-4);
  player->Death();
  EXPECT_TRUE(player->isInvulnerable);
  EXPECT_EQ(player->deathPos, Pos());
  Step(2);
}

TEST_F(LedgeTest, AnchorRemovedWhileHangingLetsGo) {
  Object* block = Block();
  Player(Vec3(0, 4.2f, 0));
  ASSERT_TRUE(FallUntilHanging());
  Step(3);
  rt->DestroyImmediate(block);  // takes the anchor with it
  Step(2);
  EXPECT_FALSE(player->grabLedge);
  // The drop from 2.3 to standing height takes about a third of a second, well within these 0.6 s.
  Step(30);
  EXPECT_TRUE(Grounded());
}

TEST_F(ActionsTest, ClimbMovesAtFourAndJumpsOffAfterTheCooldown) {
  Ground();
  Player(Vec3(0, 3, 0));
  Step(5);
  Object* wall = rt->CreateObject("Climb Wall");
  // Turned 90 degrees about the up axis, the wall's forward is +x. That gives the yaw of 90, the
  // press along +x and the jump-off along -x.
  wall->transform().setRotation(AngleAxis(90, kVec3Up));
  auto* surface = wall->AddComponent<Climbable>();
  player->EnterClimb(surface);
  EXPECT_EQ(player->playerState, PlayerController::PlayerState::Climbing);
  EXPECT_EQ(player->speed, 4);
  EXPECT_EQ(player->gravity, 0);
  EXPECT_NEAR(Yaw(), 90, 0.01f) << "facing the surface";
  EXPECT_FALSE(player->canJumpClimb);
  Press("Jump");  // within 0.2 s: ignored
  EXPECT_EQ(player->playerState, PlayerController::PlayerState::Climbing);
  Stick(0, 1);
  // Gives the climb 2.4 s to reach its steady speed; the next 10 steps should then cover 4 * 0.2 =
  // 0.8 units.
  Step(120);
  const float y0 = Pos().y;
  Step(10);
  EXPECT_NEAR((Pos().y - y0) / (10 * kStep), 4, 0.02f) << "up at the climbing speed";
  EXPECT_NEAR(player->dir.x, 1, 0.01f) << "pressed to the surface";
  Stick(0, 0);
  Step(30);
  Press("Jump");
  EXPECT_EQ(player->playerState, PlayerController::PlayerState::Normal);
  EXPECT_EQ(player->speed, 9);
  EXPECT_NEAR(player->yVelocity, 10, 1e-3f);
  EXPECT_NEAR(player->dashDirection.x, -4, 1e-3f) << "4 units/s away from the surface";
  EXPECT_FALSE(player->climbSurface);
  // The double jump is still available after a climb, whereas hanging from a ledge marks it as
  // used.
  EXPECT_FALSE(player->doubleJumped);
}

TEST_F(ActionsTest, CarriedObjectIsDroppedByTheAttackAndBarsAttacksHalfASecond) {
  // High enough that the bear stays in the air throughout, so canAttack comes back through the
  // half second and not through the ground step.
  Airborne(60);
  Object* box = rt->CreateObject("Crate");
  box->setLayer(13);
  auto* crate = box->AddComponent<GrabbableObject>();
  player->GrabObject(crate);
  EXPECT_TRUE(crate->isGrabed);
  // Carrying moves the crate to layer 10, and the drop must restore the layer it had before, here
  // 13.
  EXPECT_EQ(box->layer(), 10);
  Press("Attack");
  EXPECT_FALSE(player->grabbedObject);
  EXPECT_FALSE(crate->isGrabed);
  EXPECT_EQ(box->layer(), 13);
  Step();
  EXPECT_FALSE(player->isDiving) << "the tap that dropped it does not dive";
  EXPECT_FALSE(player->canAttack);
  Step(26);
  EXPECT_TRUE(player->canAttack);
}
