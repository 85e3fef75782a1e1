// The enemy kinds from their templates, each by the moves that make it: the bee's charge, the
// cockroach's watch from its start, the crocodile's water, the fennec's hop, the penguin's slide,
// the rabbit's hops, the rat's leap, the reindeer's rage, the king's one weakness, the sand bear's
// burrow and the turtle's shell.
#include "enemy_fixture.h"
#include "engine/camera/camera.h"
#include "game/camera/camera_manager.h"
#include "game/enemies/bee_ai.h"
#include "game/enemies/cockroach_ai.h"
#include "game/enemies/crocodile_ai.h"
#include "game/enemies/fennec_ai.h"
#include "game/enemies/penguin_ai.h"
#include "game/enemies/rabbit_ai.h"
#include "game/enemies/rat_ai.h"
#include "game/enemies/reindeer_ai.h"
#include "game/enemies/reindeer_king_ai.h"
#include "game/enemies/sand_bear_ai.h"
#include "game/enemies/turtle_ai.h"

#include <cmath>

using namespace eng;
using twk::test::EnemyTest;
using twk::test::kStep;

namespace {
float FlatSpeed(const Vec3& a, const Vec3& b, int steps) {
  return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)) / (steps * kStep);
}
}  // namespace

TEST_F(EnemyTest, EveryKindsTemplateStandsReadyAsAnEnemy) {
  struct Case {
    const char* name;
    float height;
  };
  const Case kinds[] = {{"Bee", 0.7f},     {"Cockroach", 0.6f}, {"Crocodile", 1.0f},      {"Fennec", 0.9f},
                        {"Penguin", 1.3f}, {"Rabbit", 0.9f},    {"Rat", 0.7f},            {"Reindeer", 1.6f},
                        {"Reindeer King", 3.2f}, {"Sand Bear", 1.6f}, {"Turtle", 1.1f}};
  Ground();
  Player(Vec3(0, 0.9f, -60));
  float x = -30;
  for (const Case& k : kinds) {
    EnemyBase* e = FromTemplate<EnemyBase>(k.name, Vec3(x, k.height / 2 + 0.01f, 0));
    x += 6;
    ASSERT_NE(e, nullptr) << k.name;
    EXPECT_EQ(e->object().tag(), "Enemy") << k.name;
    EXPECT_EQ(e->object().layer(), 15) << k.name;
    EXPECT_TRUE(e->anim) << k.name;
    EXPECT_TRUE(e->attackTrigger && e->deathTrigger && e->shadow) << k.name;
    EXPECT_FALSE(e->deathFX.empty()) << k.name;
    EXPECT_NE(e->Model()->GetChild(0)->object().GetComponent<MeshRenderer>(), nullptr) << k.name;
  }
  Step(20);
  for (EnemyBase* e : World().FindObjectsOfType<EnemyBase>()) EXPECT_FALSE(e->dead) << e->object().name();
}

TEST_F(EnemyTest, ABeeFacingTheBearCloseByChargesForTwoSecondsThenFliesHomeAtTwiceItsSpeed) {
  Ground();
  Player(Vec3(0, 0.9f, 8));
  BeeAI* bee = FromTemplate<BeeAI>("Bee", Vec3(0, 1.2f, 0));
  ASSERT_TRUE(StepUntil([&] { return bee->isCharging; }, 100));
  EXPECT_FLOAT_EQ(bee->rotSpeedFactor, 0.2f);
  EXPECT_TRUE(bee->anim->GetBool("charge"));
  const float started = Now();
  Vec3 p = bee->transform().position();
  Step(5);
  const float charge = glm::length(bee->transform().position() - p) / (5 * kStep);
  EXPECT_GT(charge, 12 * 0.7f - 0.1f);
  EXPECT_TRUE(bee->isCharging);
  EXPECT_TRUE(StepUntil([&] { return !bee->isCharging; }, 200));
  EXPECT_NEAR(Now() - started, 2.0f, 0.05f);
  EXPECT_TRUE(bee->returnToStart);
  Step(10);
  p = bee->transform().position();
  Step(10);
  EXPECT_GT(glm::length(bee->transform().position() - p) / (10 * kStep), 1.3f * 6) << "faster than any chase";
  EXPECT_TRUE(StepUntil([&] { return !bee->returnToStart; }, 300)) << "home again";
}

TEST_F(EnemyTest, ABeeFacingAwayDoesNotCharge) {
  Ground();
  Player(Vec3(0, 0.9f, 6));
  BeeAI* bee = FromTemplate<BeeAI>("Bee", Vec3(0, 1.2f, 0), 180);
  Step(10);
  EXPECT_TRUE(bee->isAngry);
  EXPECT_FALSE(bee->isCharging);
}

TEST_F(EnemyTest, ACockroachWatchesFromItsStartAndGrowlsOnceHoweverOftenItIsAngered) {
  Ground();
  Player(Vec3(0, 0.9f, 2));
  CockroachAI* c = FromTemplate<CockroachAI>("Cockroach", Vec3(0, 0.31f, 0));
  c->speed = 0;
  Step(3);
  ASSERT_TRUE(c->isAngry);
  const RoutineHandle growl = c->growlRoutine;
  EXPECT_TRUE(growl.running());
  for (int i = 0; i < 3; ++i) {
    player->SetPosition(Vec3(0, 0.9f, 40));
    Step(3);
    EXPECT_FALSE(c->isAngry);
    player->SetPosition(Vec3(0, 0.9f, 2));
    Step(3);
    EXPECT_TRUE(c->isAngry);
  }
  EXPECT_TRUE(c->growlRoutine == growl) << "the first growl still runs, and no other";
  // A start far from the bear: it ignores the bear standing right next to it.
  c->OverrideStartPos(Vec3(0, 0.31f, -30));
  player->SetPosition(Vec3(0, 0.9f, 40));
  Step(3);
  player->SetPosition(Vec3(0, 0.9f, 1.5f));
  Step(3);
  EXPECT_FALSE(c->isAngry);
}

TEST_F(EnemyTest, ACrocodileStaysAtTheWaterTopIgnoresABearOnLandAndSurvivesTheWater) {
  Box(Vec3(0, -4.5f, 0), Vec3(40, 1, 40));                                // the pool's floor
  Box(Vec3(0, -2, 0), Vec3(20, 4, 20), 4, "Swim", true);                  // water, top at 0
  Box(Vec3(0, -0.5f, 18), Vec3(10, 1, 10));                               // the bank, top at 0
  Player(Vec3(0, 0.9f, 16));
  CrocodileAI* croc = FromTemplate<CrocodileAI>("Crocodile", Vec3(0, -0.3f, 8));
  float highest = -10;
  for (int i = 0; i < 200; ++i) {
    Step();
    highest = std::max(highest, croc->transform().position().y);
    EXPECT_FALSE(croc->isAngry);
  }
  EXPECT_FALSE(croc->dead);
  EXPECT_FLOAT_EQ(croc->waterHeight, 0.0f);
  EXPECT_LE(highest, 0.001f);
  EXPECT_NEAR(croc->transform().position().y, 0, 0.05f);
}

TEST_F(EnemyTest, AFennecHoppingAsideSurvivesAnAttackButNotALandingOnItsHead) {
  Ground();
  Player(Vec3(0, 0.9f, 1.6f));
  FennecAI* f = FromTemplate<FennecAI>("Fennec", Vec3(0, 0.46f, 0));
  ASSERT_TRUE(StepUntil([&] { return f->dodgeEndTime > Now(); }, 400));
  EXPECT_GT(f->yVelocity, 0.0f);
  f->HitByPlayer(false);
  EXPECT_FALSE(f->dead);
  f->HitByPlayer(true);
  EXPECT_TRUE(f->dead);
}

TEST_F(EnemyTest, APenguinSlidesAtTwelveUntilTheBearIsOutOfRangeThenRestsTwoSeconds) {
  Ground();
  Player(Vec3(0, 0.9f, 6));
  PenguinAI* pg = FromTemplate<PenguinAI>("Penguin", Vec3(0, 0.66f, 0));
  ASSERT_TRUE(StepUntil([&] { return pg->isSliding; }, 50));
  EXPECT_TRUE(pg->lockRotation);
  EXPECT_TRUE(pg->anim->GetBool("slide"));
  player->SetPosition(Vec3(14, 0.9f, 6));  // out of slide range, still in sight
  Vec3 p = pg->transform().position();
  Step();
  EXPECT_FALSE(pg->isSliding);
  EXPECT_FALSE(pg->lockRotation);
  const float rest = pg->nextSlideTime;
  EXPECT_NEAR(rest - Now(), 2.0f, 0.05f);
  player->SetPosition(pg->transform().position() + Vec3(0, 0.4f, 4));
  EXPECT_FALSE(StepUntil([&] { return pg->isSliding; }, 90)) << "resting";
  player->SetPosition(pg->transform().position() + Vec3(0, 0.4f, 5));
  EXPECT_TRUE(StepUntil([&] { return pg->isSliding; }, 30));
  p = pg->transform().position();
  Step(5);
  EXPECT_TRUE(pg->isSliding);
  EXPECT_NEAR(FlatSpeed(pg->transform().position(), p, 5), 12.0f, 0.3f);
  player->SetPosition(Vec3(0, 0.9f, 80));  // calm in the middle of a slide: free to turn at once
  Step(2);
  EXPECT_FALSE(pg->isAngry);
  EXPECT_FALSE(pg->isSliding);
  EXPECT_FALSE(pg->lockRotation);
}

TEST_F(EnemyTest, ARabbitHopsAgainEachTimeItLandsWhileItMoves) {
  Ground();
  Player(Vec3(0, 0.9f, 12));
  RabbitAI* r = FromTemplate<RabbitAI>("Rabbit", Vec3(0, 0.46f, 0));
  int hops = 0;
  bool wasUp = false;
  for (int i = 0; i < 150; ++i) {
    Step();
    const bool up = r->yVelocity > 8.5f;
    if (up && !wasUp) ++hops;
    wasUp = up;
  }
  EXPECT_GE(hops, 3);
  EXPECT_GT(r->transform().position().z, 3.0f) << "hopping toward the bear";
}

TEST_F(EnemyTest, ARatCrouchesThenLeapsAsHighAsTheBearStandsAndAtLeastTwoUnits) {
  struct Case {
    const char* what;
    float ledge;
    float jumpRange;
    float height;  // of the bear's feet over the rat's
  };
  const Case cases[] = {{"level ground", 0, 2, 2}, {"a ledge 6 above", 6, 9, 6}};
  for (const Case& c : cases) {
    Object* ground = Ground();
    Object* ledge = c.ledge > 0 ? Box(Vec3(0, c.ledge / 2, 4), Vec3(4, c.ledge, 4)) : nullptr;
    Player(Vec3(0, c.ledge + 0.9f, c.ledge > 0 ? 2.5f : 1.6f));
    RatAI* rat = FromTemplate<RatAI>("Rat", Vec3(0, 0.36f, c.ledge > 0 ? -3.0f : 0.0f));
    rat->jumpRange = c.jumpRange;
    Step(2);
    ASSERT_TRUE(StepUntil([&] { return rat->jumpState == RatAI::Crouching; }, 100)) << c.what;
    const float crouched = Now();
    ASSERT_TRUE(StepUntil([&] { return rat->jumpState == RatAI::InTheAir; }, 100)) << c.what;
    EXPECT_NEAR(Now() - crouched, 0.5f, 0.05f) << c.what;
    EXPECT_NEAR(rat->yVelocity, std::sqrt(2 * 25 * c.height), 25 * kStep + 1e-3f) << c.what;
    EXPECT_LE(glm::length(rat->jumpDir), 10.0f + 1e-4f) << c.what;
    World().DestroyImmediate(&rat->object());
    World().DestroyImmediate(&player->object());
    World().DestroyImmediate(ground);
    if (ledge) World().DestroyImmediate(ledge);
    Step();
  }
}

TEST_F(EnemyTest, AReindeerHitBacksOffStandsThenRagesFasterAndASecondHitKills) {
  struct Case {
    const char* what;
    float hitAfter;  // seconds after it became angry
  };
  // Hit in its 0.6 s pause (where its speed is 0) and after the pause.
  const Case cases[] = {{"during the pause", 0.3f}, {"after the pause", 1.0f}};
  for (const Case& c : cases) {
    Object* ground = Ground();
    Player(Vec3(0, 0.9f, 15));
    ReindeerAI* rd = FromTemplate<ReindeerAI>("Reindeer", Vec3(0, 0.81f, 0));
    ASSERT_TRUE(StepUntil([&] { return rd->isAngry; }, 20));
    EXPECT_FLOAT_EQ(rd->speed, 0.0f) << c.what;
    Step(static_cast<int>(c.hitAfter / kStep));
    rd->HitByPlayer(false);
    EXPECT_FALSE(rd->dead);
    EXPECT_TRUE(rd->rage);
    EXPECT_FLOAT_EQ(rd->speed, -0.8f * 7) << c.what;
    Step(31);
    EXPECT_FLOAT_EQ(rd->speed, 0.0f) << c.what;
    Step(33);
    EXPECT_FLOAT_EQ(rd->speed, 1.4f * 7) << c.what;
    EXPECT_FLOAT_EQ(rd->anim->speed, 1.4f);
    Step(40);
    EXPECT_FLOAT_EQ(rd->speed, 1.4f * 7) << c.what << ": a later pause keeps the rage's speed";
    rd->HitByPlayer(false);
    EXPECT_TRUE(rd->dead);
    World().DestroyImmediate(&rd->object());
    World().DestroyImmediate(&player->object());
    World().DestroyImmediate(ground);
    Step();
  }
}

TEST_F(EnemyTest, AReindeerKilledEarlyInItsRageKeepsItsSceneSpeedAndRespawnsCalmAndWhole) {
  Ground();
  Player(Vec3(0, 0.9f, 15));
  ReindeerAI* rd = FromTemplate<ReindeerAI>("Reindeer", Vec3(0, 0.81f, 0));
  ASSERT_TRUE(StepUntil([&] { return rd->isAngry; }, 20));
  Step(40);
  rd->HitByPlayer(false);
  Step(20);
  rd->HitByPlayer(true);
  EXPECT_TRUE(rd->dead);
  Step(60);
  EXPECT_FLOAT_EQ(rd->speed, 7.0f);
  rd->Respawn();
  EXPECT_FALSE(rd->rage);
  EXPECT_FLOAT_EQ(rd->anim->speed, 1.0f);
  EXPECT_FLOAT_EQ(rd->speed, 7.0f);
}

TEST_F(EnemyTest, TheReindeerKingFallsOnlyToALandingOnItsHeadWhichEndsItsCameraScene) {
  rt->Instantiate("Camera Rig");
  Ground();
  Box(Vec3(30, 1, 0), Vec3(6, 2, 6), 0, "Damage", true);
  Player(Vec3(0, 0.9f, 12));
  ReindeerKingAI* k = FromTemplate<ReindeerKingAI>("Reindeer King", Vec3(0, 1.61f, 0));
  CameraManager* cm = CameraManager::Instance();
  ASSERT_NE(cm, nullptr);
  ASSERT_TRUE(StepUntil([&] { return k->isAngry; }, 20));
  EXPECT_FLOAT_EQ(k->anim->speed, 0.3f);
  EXPECT_TRUE(k->playedCinematic);
  EXPECT_TRUE(cm->waitVCam->object().activeSelf()) << "the encounter's camera";
  k->HitByPlayer(false);  // attacks and stomps
  Step();
  EXPECT_FALSE(k->dead);
  k->SetPosition(Vec3(30, 1.61f, 0));  // into a hazard
  Step(3);
  EXPECT_FALSE(k->dead);
  k->HitByPlayer(true);
  EXPECT_TRUE(k->dead);
  Step();
  EXPECT_FALSE(cm->waitVCam->object().activeSelf()) << "the camera handed back at once";
}

TEST_F(EnemyTest, ASandBearLiesBuriedUntilItSeesTheBearAndStaysBuriedWhenTheCameraReturns) {
  Ground();
  Player(Vec3(0, 0.9f, 40));
  SandBearAI* sb = FromTemplate<SandBearAI>("Sand Bear", Vec3(0, 0.81f, 0));
  Step(3);
  const auto buried = [&] { return !sb->motor->enabled() && !sb->Model()->GetChild(0)->object().activeSelf(); };
  EXPECT_TRUE(buried());
  EXPECT_FALSE(sb->attackTrigger->activeSelf()) << "no harm from under the sand";
  player->SetPosition(Vec3(6, 0.9f, 6));
  Step(2);
  EXPECT_TRUE(sb->isAngry);
  EXPECT_FALSE(buried());
  EXPECT_TRUE(sb->attackTrigger->activeSelf());
  EXPECT_NEAR(eng::Yaw(sb->transform().forward()), 45, 25) << "turned to the bear";
  player->SetPosition(Vec3(0, 0.9f, 60));
  Step(3);
  EXPECT_FALSE(sb->isAngry);
  EXPECT_TRUE(buried());
  CameraAt(Vec3(0, 6, -90));
  Step(5);
  CameraAt(Vec3(0, 6, -14));
  Step(5);
  EXPECT_TRUE(sb->isWithinActiveRange);
  EXPECT_TRUE(buried()) << "back in range, still under the sand";
}

TEST_F(EnemyTest, ATurtleBounceMirrorsFlatAndKeepsItsWayWhenTheNormalGivesNone) {
  struct Case {
    Vec3 dir, normal, expected;
  };
  const Case cases[] = {
      {{1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}},              // head-on into a wall
      {{1, 0, 0}, {-3, 0, 0}, {-1, 0, 0}},              // an unnormalised normal
      {{0.6f, 0, 0.8f}, {0, 0, -1}, {0.6f, 0, -0.8f}},  // glancing
      {{1, 0, 0}, {-0.5f, 0.866f, 0}, {-1, 0, 0}},      // a sloped face: only its flat part
      {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}},                // a floor: no flat part, keep going
  };
  for (const Case& c : cases) {
    const Vec3 d = TurtleAI::Bounce(c.dir, c.normal);
    EXPECT_FALSE(std::isnan(d.x) || std::isnan(d.z));
    EXPECT_NEAR(glm::length(d - c.expected), 0, 1e-4f) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
  }
}

TEST_F(EnemyTest, AHitTurtleSlidesInItsShellAtTenSpinsAfterASecondAndBowlsOverAnotherTurtle) {
  Ground();
  Player(Vec3(0, 0.9f, -3));
  TurtleAI* t = FromTemplate<TurtleAI>("Turtle", Vec3(0, 0.56f, 0));
  TurtleAI* other = FromTemplate<TurtleAI>("Turtle", Vec3(0, 0.56f, 9));
  Step(2);
  t->HitByPlayer(false);
  EXPECT_TRUE(t->isInShell);
  EXPECT_FALSE(t->canBecomeInactive);
  EXPECT_NEAR(glm::length(t->shellDir - Vec3(0, 0, 1)), 0, 1e-3f) << "away from the bear";
  player->SetPosition(Vec3(0, 0.9f, 18));  // keeps it moving toward the far turtle
  Vec3 p = t->transform().position();
  Step(5);
  EXPECT_NEAR(FlatSpeed(t->transform().position(), p, 5), 10.0f, 0.2f);
  const float y0 = eng::Yaw(t->transform().forward());
  Step(5);
  EXPECT_NEAR(eng::Yaw(t->transform().forward()), y0, 0.5f) << "no spin before a second";
  ASSERT_TRUE(StepUntil([&] { return Now() > t->rotationStartTime + 0.1f; }, 60));
  const float a = eng::Yaw(t->transform().forward());
  Step();
  EXPECT_NEAR(std::fmod(eng::Yaw(t->transform().forward()) - a + 720, 360.0f), 600 * kStep, 0.5f);
  EXPECT_TRUE(StepUntil([&] { return other->isInShell; }, 100)) << "the far turtle bowled over";
  CameraAt(Vec3(0, 6, -200));
  Step(10);
  EXPECT_TRUE(t->isWithinActiveRange) << "in its shell the camera range does not hide it";
  EXPECT_TRUE(StepUntil([&] { return t->waitForRespawn; }, 250)) << "vanishes five seconds after the hit";
}
