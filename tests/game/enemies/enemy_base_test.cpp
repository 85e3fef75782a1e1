// The enemy base on its motor: sight and anger, speeds, the repel window, the ledge probe, death,
// the vanishing and the respawn when the camera comes back, the camera-range fade and the target
// that falls back to the bear.
#include "enemy_fixture.h"

#include <cmath>

using namespace eng;
using twk::test::EnemyTest;
using twk::test::kStep;

namespace {
// Looks only at the roots of the world, so an object below a parent is not counted, and neither is
// one already marked for destruction.
int Count(const std::string& name) {
  int n = 0;
  for (const auto& r : World().roots())
    if (r->name() == name && !r->destroying()) ++n;
  return n;
}
}  // namespace

TEST_F(EnemyTest, AngerNeedsRangeAndAClearLineButAnAngryEnemySeesThroughWallsToRangePlusFive) {
  struct Case {
    const char* what;
    float distance;
    bool wall;
    bool angryBefore;
    bool angry;
  };
  // The distances lie close to both limits of an anger range of 20: 18 and 21 for a calm enemy,
  // then 24 and 26 around 20 + 5 for an angry one.
  const Case cases[] = {
      {"in range with a clear line", 18, false, false, true},
      {"beyond the anger range", 21, false, false, false},
      {"calm, behind a wall at 5", 5, true, false, false},
      {"angry, behind a wall at 24", 24, true, true, true},
      {"angry, beyond range plus five", 26, false, true, false},
  };
  Ground();
  Player(Vec3(0, 0.9f, 60));
  Step(5);
  for (const Case& c : cases) {
    EnemyBase* e = Make(Vec3(0, 0, 0));
    e->speed = 0;  // stays where it was put
    if (c.angryBefore) {
      // Anger has to be raised at 10 units with a clear line before the wall goes up, since a calm
      // enemy cannot become angry through it.
      player->SetPosition(Vec3(0, 0.9f, 10));
      Step(2);
      ASSERT_TRUE(e->isAngry) << c.what;
    }
    Object* wall = c.wall ? Box(Vec3(0, 2, c.distance / 2), Vec3(6, 4, 0.5f)) : nullptr;
    player->SetPosition(Vec3(0, 0.9f, c.distance));
    Step(2);
    EXPECT_EQ(e->isAngry, c.angry) << c.what;
    EXPECT_EQ(e->anim->GetBool("angry"), c.angry) << c.what;
    // Immediate destruction keeps this row's enemy and wall from standing in the next row's line
    // of sight.
    World().DestroyImmediate(&e->object());
    if (wall) World().DestroyImmediate(wall);
    player->SetPosition(Vec3(0, 0.9f, 60));
    Step(2);
  }
}

TEST_F(EnemyTest, CalmEnemiesAmbleAtAFifthOfTheirSpeedAndAngryOnesChaseAtSevenToThirteenTenths) {
  Ground();
  Player(Vec3(0, 0.9f, 60));  // far out of sight
  LookAt(Vec3(0, 0, -100));   // off screen: it picks no wander point of its own
  EnemyBase* e = Make(Vec3(0, 0, 0));
  e->targetPos = Vec3(0, 0.51f, 50);
  Step(5);
  Vec3 before = e->transform().position();
  Step(50);
  const float calm = twk::test::EnemyTest::FlatDist(e->transform().position(), before) / (50 * kStep);
  // The top calm speed is 0.2 * 8 = 1.6. The lower bound allows for a loss of 20/180 from
  // imperfect facing: 1.6 * 0.889 = 1.42, less 0.05 of tolerance.
  EXPECT_GT(calm, 0.2f * 8 * (1 - 20.0f / 180) - 0.05f);
  EXPECT_LT(calm, 0.2f * 8 + 0.01f);

  player->SetPosition(Vec3(0, 0.9f, e->transform().position().z + 15));
  Step(3);
  ASSERT_TRUE(e->isAngry);
  float slowest = 100, fastest = 0;
  for (int i = 0; i < 150; ++i) {
    before = e->transform().position();
    Step();
    const float v = FlatDist(e->transform().position(), before) / kStep;
    if (FlatDist(e->transform().position(), player->transform().position()) > 3) {
      slowest = std::min(slowest, v);
      fastest = std::max(fastest, v);
    }
    // Moving the bear back to 15 units ahead after each step keeps it in range but out of reach,
    // so the chase runs at its own pace for all 150 steps.
    player->SetPosition(Vec3(0, 0.9f, e->transform().position().z + 15));
  }
  // At speed 8 the chase factors 0.7 and 1.3 give 5.6 and 10.4; the lower one is again cut by
  // 20/180 to about 4.98.
  EXPECT_GE(slowest, 0.7f * 8 * (1 - 20.0f / 180) - 0.05f);
  EXPECT_LE(fastest, 1.3f * 8 + 0.01f);
  EXPECT_GT(fastest - slowest, 0.5f) << "the noise varies the pace";
}

TEST_F(EnemyTest, FacingAwayItDoesNotMoveUntilItHasTurned) {
  Ground();
  Player(Vec3(0, 0.9f, 10));
  // Turned by 180 degrees it faces away from the bear at z 10. In one step it may cover less than
  // a tenth of a full-speed step, and it advances only after turning.
  EnemyBase* e = Make(Vec3(0, 0, 0), 180, false);
  Step();
  const Vec3 p0 = e->transform().position();
  Step();
  EXPECT_LT(FlatDist(e->transform().position(), p0), 8 * kStep * 0.1f);
  EXPECT_TRUE(StepUntil([&] { return e->transform().position().z > p0.z + 1; }, 100));
}

TEST_F(EnemyTest, AngryEnemiesBackOffForHalfASecondAfterTheBearIsHurt) {
  Ground();
  Player(Vec3(0, 0.9f, 8));
  EnemyBase* e = Make(Vec3(0, 0, 0));
  Step(40);
  ASSERT_TRUE(e->isAngry);
  const float chasing = e->transform().position().z;
  ASSERT_GT(chasing, 1.0f);
  // The damage is dealt directly, so the retreat must come from the bear being hurt and not from
  // this enemy touching it.
  player->DamagePlayer(nullptr);
  const float hurt = Now();
  float back = e->transform().position().z;
  Step(20);
  EXPECT_LT(e->transform().position().z, back - 0.5f) << "walking backwards";
  EXPECT_TRUE(StepUntil([&] { return Now() - hurt > 0.55f; }));
  // The position is taken again once the half second is over, so the renewed chase is measured
  // without the retreat.
  back = e->transform().position().z;
  Step(10);
  EXPECT_GT(e->transform().position().z, back + 0.3f) << "chasing again after the window";
}

TEST_F(EnemyTest, TheLedgeProbeStopsItAtATwoUnitDropAndStopsItsWalk) {
  Box(Vec3(0, -0.5f, -10), Vec3(40, 1, 60));      // the low ground, top at 0
  Box(Vec3(0, 1, -2.5f), Vec3(10, 2, 5));          // a 2-unit ledge from z -5 to 0
  Player(Vec3(0, 0.9f, 8));                        // below, past the edge
  EnemyBase* e = Make(Vec3(0, 2, -3));
  Step(150);
  ASSERT_TRUE(e->isAngry) << e->transform().position().z << " " << e->transform().position().y;
  EXPECT_LT(e->transform().position().z, 0.6f) << "it stays on the ledge";
  // The ledge's top is at 1 + 1 = 2, and the enemy's position rests 0.51 above the ground it
  // stands on.
  EXPECT_NEAR(e->transform().position().y, 2.51f, 0.05f);
  // It still wants to reach the bear, so isMoving stays true; only the walk animation shows that
  // the probe holds it back.
  EXPECT_TRUE(e->isMoving);
  EXPECT_FALSE(e->anim->GetBool("walk"));
}

TEST_F(EnemyTest, AKillDropsItAtTenVanishesItAfterASecondAndASecondKillDoesNothing) {
  Ground();
  Player(Vec3(0, 0.9f, 40));
  EnemyBase* e = Make(Vec3(0, 3, 0));  // in the air
  const Vec3 start = e->startPos;
  e->HitByPlayer(false);
  EXPECT_TRUE(e->dead);
  EXPECT_FLOAT_EQ(e->yVelocity, -10);
  EXPECT_FALSE(e->attackTrigger->activeSelf());
  EXPECT_FALSE(e->deathTrigger->activeSelf());
  float y = e->transform().position().y;
  Step(10);
  // Ten steps at a steady 10 units/s. Under gravity the distance would grow with each step and
  // miss this value.
  EXPECT_NEAR(y - e->transform().position().y, 10 * 10 * kStep, 0.02f) << "a constant 10 units/s down";
  e->HitByPlayer(false);  // a second kill half way through
  e->KillEnemy();
  // The first kill's second ends between steps 42 and 52. If the second kill at step 10 restarted
  // the timer, the effect would still be missing at the last check.
  Step(32);
  EXPECT_EQ(Count("Enemy Poof"), 0);
  EXPECT_FALSE(e->waitForRespawn);
  Step(10);
  EXPECT_EQ(Count("Enemy Poof"), 1) << "the effect one second after the first kill, once";
  EXPECT_TRUE(e->waitForRespawn);
  EXPECT_FALSE(e->Model()->GetChild(0)->object().activeSelf()) << "invisible";
  EXPECT_FALSE(e->motor->enabled());
  EXPECT_FALSE(MotorSystem::Get()->IsRegistered(*e->motor));
  EXPECT_FALSE(e->GetComponent<CapsuleCollider>()->enabled());
  EXPECT_NEAR(glm::length(e->transform().position() - start), 0, 1e-3f) << "back at its start";
  // A second vanishing would set a new respawn time, so an unchanged value shows that it ran once.
  const float due = e->respawnTime;
  Step(50);
  EXPECT_FLOAT_EQ(e->respawnTime, due) << "the vanishing ran once";
}

TEST_F(EnemyTest, AVanishedEnemyComesBackOnlyWhenTheCameraReturnsAfterTheDelayAndGrowsOverHalfASecond) {
  Ground();
  Player(Vec3(0, 0.9f, 40));
  CameraAt(Vec3(0, 6, -10));
  EnemyBase* e = Make(Vec3(0, 0, 0));
  e->KillEnemy();
  Step(55);
  ASSERT_TRUE(e->waitForRespawn);
  const float vanished = Now();
  // The step taken while the camera is far off is needed for the enemy to notice it has left;
  // moving it there and back within one step would go unseen.
  const auto awayAndBack = [&] {
    CameraAt(Vec3(0, 6, -80));
    Step();
    CameraAt(Vec3(0, 6, -10));
    Step();
  };
  // The camera stays: no return however long it waits.
  while (Now() - vanished < 50) Step(50);
  EXPECT_TRUE(e->dead);
  // Away early and back: still gone; away again after the delay and back: it returns.
  e->respawnTime = Now() + 5;
  awayAndBack();
  EXPECT_TRUE(e->dead) << "back before the delay";
  while (Now() < e->respawnTime + 0.1f) Step(10);
  // The delay has passed, but the earlier trip came too soon to count. The camera has to leave and
  // return once more after the delay.
  EXPECT_TRUE(e->dead) << "the camera did not leave again";
  awayAndBack();
  EXPECT_FALSE(e->dead);
  EXPECT_FALSE(e->waitForRespawn);
  EXPECT_TRUE(e->Model()->GetChild(0)->object().activeSelf());
  EXPECT_TRUE(e->motor->enabled());
  Transform* m = e->Model();
  EXPECT_LT(m->localScale().y, 0.2f) << "growing from nothing";
  Step(12);
  // After 12 steps it is about half grown, and 15 more take it past the half second to exactly
  // full size.
  EXPECT_NEAR(m->localScale().y, 0.5f, 0.15f);
  Step(15);
  EXPECT_FLOAT_EQ(m->localScale().y, 1.0f);
  EXPECT_EQ(e->anim->currentStateName(), "idle");
}

TEST_F(EnemyTest, WithRespawnDelayZeroItIsDestroyedButStillLeavesItsEffect) {
  Ground();
  Player(Vec3(0, 0.9f, 40));
  EnemyBase* e = Make(Vec3(0, 0, 0));
  e->respawnDelay = 0;
  // The handle turns false when the object is destroyed, so the test can ask about the enemy
  // without touching the dangling pointer e.
  Handle<Object> h(&e->object());
  e->HitByPlayer(true);
  Step(52);
  EXPECT_FALSE(h);
  // The effect is a root object and not a child of the enemy, so it outlives it.
  EXPECT_EQ(Count("Enemy Poof"), 1);
}

TEST_F(EnemyTest, ADeadEnemyDoesNotBlockTheBear) {
  Ground();
  Player(Vec3(0, 0.9f, 0));
  Step(5);
  EnemyBase* e = Make(Vec3(0, 0, 2.5f), 180);
  e->speed = 0;
  // A normal death would vanish after a second and clear the way by itself. With 30 seconds of
  // dying the enemy stays at z 2.5, and the bear has to pass through it to get beyond z 4.
  e->deathAnimationTime = 30;  // stays in its dying state
  e->KillEnemy();
  Stick(0, 1);
  EXPECT_TRUE(StepUntil([&] { return player->transform().position().z > 4; }, 200))
      << "stuck at z " << player->transform().position().z;
}

TEST_F(EnemyTest, TheCameraLeavingShrinksItHomeWithoutPhysicsAndItsReturnGrowsItBack) {
  Ground();
  Player(Vec3(0, 0.9f, 60));
  EnemyBase* e = Make(Vec3(0, 0, 0));
  // Moved away from its start first, so that being brought home can be seen.
  e->SetPosition(Vec3(3, 0.51f, 3));
  Step();
  CameraAt(Vec3(0, 6, -80));
  Step(12);
  EXPECT_NEAR(e->Model()->localScale().y, 0.5f, 0.15f);
  Step(15);
  EXPECT_FALSE(e->isWithinActiveRange);
  EXPECT_FLOAT_EQ(e->Model()->localScale().y, 0.0f);
  EXPECT_NEAR(glm::length(e->transform().position() - e->startPos), 0, 1e-3f);
  // The enemy is out of range but not dead: the motor and the visible child are switched off as
  // after a death, yet the camera's return brings it back without a respawn delay.
  EXPECT_FALSE(e->motor->enabled());
  EXPECT_FALSE(e->Model()->GetChild(0)->object().activeSelf());
  CameraAt(Vec3(0, 6, -10));
  Step(30);
  EXPECT_TRUE(e->isWithinActiveRange);
  EXPECT_TRUE(e->motor->enabled());
  EXPECT_FLOAT_EQ(e->Model()->localScale().y, 1.0f);
}

TEST_F(EnemyTest, ADestroyedTargetFallsBackToTheBearAndResetPosReturnsEveryEnemyHome) {
  Ground();
  Player(Vec3(0, 0.9f, 10));
  Object* head = rt->CreateObject("Head");
  head->transform().setPosition(Vec3(0, 1, -100));
  EnemyBase* e = Make(Vec3(0, 0, 0), 0, false);
  e->SetTarget(head);
  Step(3);
  // The bear stands only 10 units away, so staying calm shows that sight is measured to the chosen
  // target and not to the bear.
  EXPECT_FALSE(e->isAngry) << "its target is far";
  World().DestroyImmediate(head);
  Step(3);
  EXPECT_TRUE(e->isAngry);
  EXPECT_EQ(e->target.get(), PlayerController::t.get());
  Step(30);
  // It must have left its start, or the reset below would have nothing to undo.
  ASSERT_GT(e->transform().position().z, 1);
  GameManager::instance->ResetEnemiesPos();
  EXPECT_NEAR(glm::length(e->transform().position() - e->startPos), 0, 1e-3f);
  // The last calm position goes home too; otherwise it would still name a place from before the
  // reset.
  EXPECT_EQ(e->lastCalmPos, e->startPos);
}
