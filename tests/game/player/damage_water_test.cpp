// The bear in water (surface, diving in, the oxygen meter and drowning) and its damage, death,
// revive and end of a run, at the 0.02 s physics step.
#include "game/core/save_manager.h"
#include "game/enemies/enemy_base.h"
#include "tests/game/player/player_fixture.h"

#include <algorithm>
#include <cmath>

using twk::test::kStep;
using twk::test::PlayerTest;

class DamageWaterTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    SaveManager::Reset();
    SaveManager::GetCurrentSave().tutorial = false;
    HealthManager::doubleLife = false;
    hearts = rt->CreateObject("Hearts")->AddComponent<HealthManager>();
    Ground();
  }
  void TearDown() override {
    PlayerTest::TearDown();
    SaveManager::Reset();
  }
  // A pool volume from y = 0 to y = depth.
  eng::Object* Pool(float depth) {
    return Box(eng::Vec3(0, depth / 2, 0), eng::Vec3(40, depth, 40), 4, "Water", true);
  }
  HealthManager* hearts = nullptr;
};

TEST_F(DamageWaterTest, UnderWaterTheFirstHeartGoesAfterTwentySecondsAndThenOneEveryFive) {
  eng::Object* pool = Pool(4);
  Player(eng::Vec3(0, 1.5f, 0));
  Step(2);
  player->SetWaterObject(pool);
  ASSERT_EQ(player->playerState, PlayerController::PlayerState::Underwater);
  EXPECT_EQ(player->waterLevel, 4.0f);
  EXPECT_TRUE(player->IsInWater());
  EXPECT_FALSE(player->canAttack);
  int steps = 0;
  while (hearts->GetHealth() == 3 && steps < 2000) {
    Step();
    ++steps;
  }
  EXPECT_NEAR(steps * kStep, 20.0f, 0.05f);
  steps = 0;
  while (hearts->GetHealth() == 2 && steps < 1000) {
    Step();
    ++steps;
  }
  EXPECT_NEAR(steps * kStep, 5.0f, 0.05f);
  // It sank at most 5 units a second and rests on the floor.
  EXPECT_LT(player->transform().position().y, 1.0f);
}

TEST_F(DamageWaterTest, ABearThatDropsInFromAboveFloatsAtTheSurfaceAndLeavingRestoresTheGround) {
  eng::Object* pool = Pool(4);
  Player(eng::Vec3(0, 6, 0));
  Step(2);
  player->SetWaterObject(pool);
  EXPECT_EQ(player->playerState, PlayerController::PlayerState::Swimming);
  EXPECT_NEAR(player->transform().position().y, 4.0f, 1e-4f);
  EXPECT_EQ(player->gravity, 0);
  EXPECT_EQ(player->speed, 5);
  Step(50);
  EXPECT_NEAR(player->transform().position().y, 4.0f, 0.05f);
  player->SetWaterObject(nullptr);
  EXPECT_EQ(player->playerState, PlayerController::PlayerState::Normal);
  EXPECT_EQ(player->gravity, 25);
  EXPECT_TRUE(player->canAttack);
}

// The swim numbers: the attack dives only with 1.5 units of water below; a jump on the surface
// lifts 10, but not in the first second while the stick is pushed; under water a jump lifts 5,
// the bear floats again once 0.1 above the surface and sinks at most 5 units a second.
TEST_F(DamageWaterTest, SwimmingDivesOnlyInDeepWaterJumpsTenOrFiveAndSinksAtMostFive) {
  using State = PlayerController::PlayerState;
  eng::Object* shallow = Box(eng::Vec3(30, 0.5f, 0), eng::Vec3(6, 1, 6), 4, "Water", true);
  Player(eng::Vec3(30, 1.5f, 0));
  Step(2);
  player->SetWaterObject(shallow);
  ASSERT_EQ(player->playerState, State::Swimming);
  Press("Attack");
  EXPECT_EQ(player->playerState, State::Swimming) << "too shallow to dive";

  eng::Object* pool = Pool(12);
  player->SetWaterObject(nullptr);
  player->SetPosition(eng::Vec3(0, 13, 0));
  Step(2);
  player->SetWaterObject(pool);
  ASSERT_EQ(player->playerState, State::Swimming);
  Stick(0, 1);
  Step(2);
  Press("Jump");
  EXPECT_EQ(player->yVelocity, 0.0f) << "pushing the stick in the first second";
  Stick(0, 0);
  Step(2);
  Press("Jump");
  EXPECT_FLOAT_EQ(player->yVelocity, 10.0f);

  player->SetWaterObject(pool);  // back on the surface
  ASSERT_EQ(player->playerState, State::Swimming);
  Press("Attack");
  ASSERT_EQ(player->playerState, State::Underwater);
  Step(5);
  Press("Jump");
  EXPECT_FLOAT_EQ(player->yVelocity, 5.0f);
  int steps = 0;
  while (player->playerState == State::Underwater && steps < 50) {
    Step();
    ++steps;
  }
  EXPECT_EQ(player->playerState, State::Swimming);
  EXPECT_NEAR(player->transform().position().y, 12.0f, 1e-3f);

  Press("Attack");
  ASSERT_EQ(player->playerState, State::Underwater);
  float fastest = 0;
  for (int i = 0; i < 75; ++i) {
    Step();
    fastest = std::min(fastest, player->yVelocity);
  }
  EXPECT_FLOAT_EQ(fastest, -5.0f);
  EXPECT_GT(player->transform().position().y, 1.0f) << "still sinking, not on the floor";
}

TEST_F(DamageWaterTest, TwoHazardsInOneStepCostOneHeartAndTheBlinkLasts1Point7Seconds) {
  Player();
  Step(5);
  // Wide enough that the push away from the first still leaves the bear inside both.
  Box(eng::Vec3(0.3f, 0.9f, 0), eng::Vec3(30, 1, 30), 0, "Damage", true);
  Box(eng::Vec3(-0.3f, 0.9f, 0), eng::Vec3(30, 1, 30), 0, "Damage", true);
  int steps = 0;
  while (hearts->GetHealth() == 3 && steps < 10) {
    Step();
    ++steps;
  }
  ASSERT_EQ(hearts->GetHealth(), 2);
  EXPECT_TRUE(player->isInvulnerable);
  const double hit = eng::Time::time();
  for (int i = 0; i < 150 && player->isInvulnerable; ++i) Step();
  // The hazards are still there: the next heart goes as soon as the blink ends.
  // 1.7 s of waits, each ending on the first frame past it (0.15 s is 7.5 frames of 0.02 s).
  EXPECT_GE(eng::Time::time() - hit, 1.7 - 1e-6);
  EXPECT_LE(eng::Time::time() - hit, 1.7 + 11 * 0.01 + 0.02 + 1e-6);
  Step(3);
  EXPECT_EQ(hearts->GetHealth(), 1);
}

TEST_F(DamageWaterTest, AnEnemyRightOnTheBearIsPushedAlongItsFacingWhenTheBlinkEnds) {
  Player(eng::Vec3(0, 0.9f, 0), 90);
  Step(5);
  eng::Object* enemy = rt->CreateObject("Enemy");
  enemy->AddComponent<EnemyBase>();
  player->DamagePlayer(nullptr);
  enemy->transform().setPosition(player->transform().position());
  Frames(100, kStep);
  const eng::Vec3 e = enemy->transform().position();
  ASSERT_FALSE(std::isnan(e.x) || std::isnan(e.z));
  const eng::Vec3 p = player->transform().position();
  EXPECT_NEAR(glm::length(eng::Vec2(e.x - p.x, e.z - p.z)), 1.0f, 0.05f);
}

TEST_F(DamageWaterTest, TheEndOfARunStopsTheBlinkAndKeepsTheBearSafe) {
  Player();
  Step(5);
  player->DamagePlayer(nullptr);
  Step(10);
  player->EndLevel();
  Step(150);
  EXPECT_TRUE(player->isInvulnerable);
  EXPECT_FALSE(player->isDamageTickingAnimation);
  EXPECT_EQ(player->object().child(0)->transform().localScale(), eng::Vec3(1.0f));
  player->ResumeLevel();
  EXPECT_FALSE(player->isInvulnerable);
}

TEST_F(DamageWaterTest, DeathMidTeleportLeavesTheBearWholeAndTheReviveBlinksFor4Point5Seconds) {
  Player();
  Step(5);
  player->StartRoutine(player->TeleportAndUpdateTriggers(eng::Vec3(3, 0.9f, 0)));
  player->EnablePhysics(true);  // untagged until the next physics step
  ASSERT_EQ(player->object().tag(), "Untagged");
  hearts->Death();
  EXPECT_TRUE(HealthManager::IsPlayerDead());
  EXPECT_EQ(player->object().tag(), "Player");
  EXPECT_TRUE(player->capsule->enabled());
  EXPECT_TRUE(player->isInvulnerable);
  EXPECT_EQ(AnimState(), "player_death");
  Step(20);
  hearts->Revive();
  EXPECT_EQ(hearts->GetHealth(), 3);
  EXPECT_TRUE(player->isInvulnerable);
  // The revive screen holds time until a button; this one closes it at once.
  eng::Time::setTimeScale(1);
  const double revived = eng::Time::time();
  for (int i = 0; i < 300 && player->isInvulnerable; ++i) Step();
  EXPECT_GE(eng::Time::time() - revived, 4.5 - 1e-6);
  EXPECT_LE(eng::Time::time() - revived, 4.5 + 30 * 0.01 + 0.02 + 1e-6);
}

TEST_F(DamageWaterTest, ATeleportTellsTheZonesItLeavesAndEntersAfresh) {
  struct Zone : eng::Component {
    int enters = 0, exits = 0;
    void OnTriggerEnter(eng::Collider&) override { ++enters; }
    void OnTriggerExit(eng::Collider&) override { ++exits; }
  };
  eng::Object* zone = Box(eng::Vec3(0, 1, 0), eng::Vec3(4, 2, 4), 0, "Untagged", true);
  Zone* z = zone->AddComponent<Zone>();
  Player();
  Step(3);
  ASSERT_EQ(z->enters, 1);
  // Landing inside the same zone: one exit and one fresh entry.
  player->StartRoutine(player->TeleportAndUpdateTriggers(eng::Vec3(1, 0.9f, 0)));
  Step(3);
  EXPECT_EQ(z->exits, 1);
  EXPECT_EQ(z->enters, 2);
}
