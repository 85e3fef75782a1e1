// The companion played in the hive: the hand-over, its hearts, the attack and the dash with their
// timings, damage and invulnerability, its death handed back to the bear, and the path
// controller's catches beyond the sphere and the pillars.
#include "game/cinematics/teleport_manager.h"
#include "game/player/player_controller.h"
#include "tests/game/hive/finale_scene.h"

#include <gtest/gtest.h>

namespace twk::test {
namespace {

// Plays the companion through queued input and direct calls, then reads its state fields and the
// shared hearts. PlayCompanion builds the finale scene, plays it and hands control over with
// Activate, which the bear must survive in a parked state. Timings are counted in physics steps
// where an action runs on them and in seconds elsewhere. The later tests move the companion by
// hand to places where a catch, a death or the roof takes over.
class CompanionTest : public FinaleSceneTest {
 protected:
  void PlayCompanion(float sphereRadius = 50) {
    FinaleScene("", sphereRadius);
    Play("hive");
    Companion().Activate();
    Steps(5);
  }
  // The facade latches a press in its frame step; the next physics step takes it.
  void Press(const char* button) {
    // The release gets a step of its own so that a following Press is a new press. A call
    // therefore costs two steps, which count toward the timings measured after it.
    QueueButton(button, true);
    Steps(1);
    QueueButton(button, false);
    Steps(1);
  }
};

TEST_F(CompanionTest, TakingOverGivesSixHeartsEvenInASpeedrunAndParksTheBearAbove) {
  // Cleared before the hand-over, since the ordinary limit is then three hearts and a display that
  // kept to it would show the wrong number.
  HealthManager::doubleLife = false;  // a speedrun slot
  PlayCompanion();
  EXPECT_TRUE(PlayableVureze::IsActive());
  EXPECT_EQ(Hearts(), 6) << "the display must not clamp to three";
  PlayerController& bear = *PlayerController::instance;
  EXPECT_FALSE(bear.isActive) << "the bear's physics are off";
  EXPECT_NEAR(bear.transform().position().y - Companion().transform().position().y, 100, 0.5f);
  Companion().Activate();
  EXPECT_EQ(Hearts(), 6) << "a second hand-over changes nothing";
}

TEST_F(CompanionTest, TakingOverSwapsTheHoneySeasTeleporterForItsDamage) {
  FinaleScene(R"({"name": "Honey Teleporter"}, {"name": "Honey Damage"})");
  Play("hive");
  // Both fields must be filled before Activate, because the swap happens during the hand-over.
  Companion().honeySeaTeleporter = Path("Honey Teleporter");
  Companion().honeySeaDamageTrigger = Path("Honey Damage");
  Path("Honey Damage")->SetActive(true);
  Companion().Activate();
  EXPECT_FALSE(Active("Honey Teleporter")) << "the bear no longer falls into the honey";
  EXPECT_TRUE(Active("Honey Damage"));
}

TEST_F(CompanionTest, TheAttackIsOutForThreeQuartersOfASecondAndTheNextComesAfterOneSecond) {
  PlayCompanion();
  Press("Attack");
  EXPECT_TRUE(Companion()._isAttacking);
  EXPECT_TRUE(Companion().attackTrigger->activeSelf());
  Steps(34);  // 0.7 s
  EXPECT_TRUE(Companion()._isAttacking);
  // At about 0.02 s a step, these four carry the attack past 0.75 s, and the fourteen below carry
  // the wait past the full second.
  Steps(4);
  EXPECT_FALSE(Companion()._isAttacking);
  EXPECT_FALSE(Companion()._canAttack) << "a quarter second more before the next action";
  Steps(14);
  EXPECT_TRUE(Companion()._canAttack);
}

TEST_F(CompanionTest, ThePressesAreTakenWhetherUsedOrNotAndAnAttackBeatsADashInTheSameStep) {
  PlayCompanion();
  Press("Jump");  // standing still: no dash
  EXPECT_FALSE(Companion()._isDashing);
  EXPECT_FALSE(TWKInput::_jump) << "the press is not kept for later";
  // The stick is held so that a dash would be possible; otherwise its absence below would say
  // nothing about the attack's priority.
  QueueAxis("MoveY", 1);
  Steps(5);
  QueueButton("Attack", true);
  // Both presses are queued before the same step, so neither gets a head start.
  QueueButton("Jump", true);
  Steps(1);
  QueueButton("Attack", false);
  QueueButton("Jump", false);
  Steps(1);
  EXPECT_TRUE(Companion()._isAttacking);
  EXPECT_FALSE(Companion()._isDashing);
}

TEST_F(CompanionTest, ADashPushesSixtyAlongTheMoveForTwentyThreeStepsOnTheGroundOnly) {
  PlayCompanion();
  QueueAxis("MoveY", 1);
  Steps(5);
  const float z0 = Companion().transform().position().z;
  Press("Jump");
  EXPECT_TRUE(Companion()._isDashing);
  EXPECT_NEAR(glm::length(Companion().knockbackDir), 60, 0.5f);
  int steps = 0;
  // Squared lengths are compared to spare the root: 80 stands for a push of about 8.9, down from
  // 60 at the start.
  while (glm::dot(Companion().knockbackDir, Companion().knockbackDir) > 80) {
    Steps(1);
    ++steps;
  }
  EXPECT_EQ(steps, 23);
  EXPECT_GT(std::abs(Companion().transform().position().z - z0), 8) << "the dash carries it well beyond a walk";
  Steps(30);
  EXPECT_TRUE(Companion()._canAttack);
  // The stick is still held and the companion may act again, as just checked, so being off the
  // ground is the only reason left for refusing the dash.
  Companion().motor->ForceUnground(1);
  Steps(1);
  Press("Jump");
  EXPECT_FALSE(Companion()._isDashing) << "no dash in the air";
}

TEST_F(CompanionTest, AHitCostsAHeartAndLeavesItUntouchableForAboutTwoSeconds) {
  PlayCompanion();
  Companion().Damage();
  EXPECT_EQ(Hearts(), 5);
  EXPECT_TRUE(Companion()._isInvulnerable);
  // The second hit comes at once and must cost nothing, so the count stays at five.
  Companion().Damage();
  EXPECT_EQ(Hearts(), 5);
  Seconds(1.8f);
  EXPECT_TRUE(Companion()._isInvulnerable);
  Seconds(0.2f);
  EXPECT_FALSE(Companion()._isInvulnerable);
  // The invulnerability has just been seen to end, so it is the attack alone that wards off this
  // hit.
  Press("Attack");
  Companion().Damage();
  EXPECT_EQ(Hearts(), 5) << "not while its attack is out";
}

TEST_F(CompanionTest, TheLastHeartPutsTheBearWhereTheCompanionWasWithItsPhysicsOnBeforeTheDeath) {
  PlayCompanion();
  Companion().transform().setPosition({3, 0.66f, 4});
  // Transform and motor are given the same position, so it does not matter which of the two the
  // hand-back reads.
  Companion().motor->SetPosition({3, 0.66f, 4});
  Health().SetHealth(1);
  Companion().Damage();
  PlayerController& bear = *PlayerController::instance;
  EXPECT_TRUE(HealthManager::IsPlayerDead());
  EXPECT_TRUE(bear.isActive);
  EXPECT_NEAR(bear.transform().position().x, 3, 0.01f);
  EXPECT_NEAR(bear.transform().position().z, 4, 0.01f);
  // The death and the bear's return are checked before this step because they happen within
  // Damage; the companion itself is gone only after it.
  Steps(1);
  EXPECT_EQ(PlayableVureze::Instance(), nullptr) << "the companion is gone";
  EXPECT_EQ(Health().GetMaxHealth(), HealthManager::doubleLife ? 6 : 3);
}

TEST_F(CompanionTest, BeyondTheSphereItIsPutBackOnItsLastGroundWithAHeartLess) {
  PlayCompanion();
  // Remembered before the move, as the place it should come back to.
  const eng::Vec3 ground = Companion()._lastGroundedPosition;
  Companion().motor->SetPosition({0, 90, 0});  // 60 from the centre, in the air
  Steps(2);
  EXPECT_EQ(Hearts(), 5);
  EXPECT_NEAR(glm::length(Companion().transform().position() - ground), 0, 1.5f);
}

TEST_F(CompanionTest, InThePillarPhaseLeavingItsRadiusWipesBackToThePillarsStart) {
  PlayCompanion();
  auto& path = *Get<VurezePathController>("Path");
  path.StartPilarPhase();
  // With the centre at height 30 the distance is the root of 25² + 29.34², about 38.5. That lies
  // between the two limits, so only the pillar phase's catch can act and no heart is lost.
  Companion().motor->SetPosition({25, 0.66f, 0});  // 38.5 from the centre: beyond 37.5, within 50
  Steps(2);
  EXPECT_TRUE(TeleportManager::Instance()->IsTeleporting());
  EXPECT_EQ(Hearts(), 6) << "a teleport, not a fall";
  // Time for the wipe to run through; the move to (5, 5) is checked only afterwards.
  Seconds(1);
  EXPECT_NEAR(Companion().transform().position().x, 5, 0.5f);
  EXPECT_NEAR(Companion().transform().position().z, 5, 0.5f);
}

TEST_F(CompanionTest, TheRoofTurnsItUpsideDownAtTheFinalStartAndClearsThePath) {
  PlayCompanion();
  Companion().SetRoofGravity();
  EXPECT_TRUE(Companion()._useRoofGravity);
  EXPECT_NEAR((Companion().GravityRotation() * eng::Vec3(0, 1, 0)).y, -1, 1e-4f) << "its up points down";
  EXPECT_NEAR(Companion().transform().position().x, -5, 0.01f);
  // The turn and the new position hold right after the call, but the enemies are looked for one
  // step later, when their removal has taken effect.
  Steps(1);
  EXPECT_EQ(Path("Enemies"), nullptr);
}

}  // namespace
}  // namespace twk::test
