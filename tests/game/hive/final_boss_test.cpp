// The purple bear and its pieces: the throws of the jumping stage, its walking and dodging rules,
// the stages from a purple strike to the end of the fight, the projectiles' flight and bounces,
// and the bee minions.
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/cinematics/cutscene_animation_controller.h"
#include "game/enemies/enemy_base.h"
#include "game/hive/final_boss_bee_spawner.h"
#include "game/hive/purple_bear_boss.h"
#include "game/hive/purple_bear_projectile.h"
#include "game/ui/vureze_tips_ui.h"
#include "tests/game/hive/finale_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace twk::test {
namespace {

// Sets the purple bear against the companion in the finale scene, with corners to jump between, a
// bee spawner and an ending cutscene. Fight gets as far as the hand-over but leaves the boss
// waiting; its jumps begin only with Activate, and Walking skips them. From there a test either
// lets the fight run and watches it, or places both fighters and calls a single rule directly.
// Boss and companion are found through their global instances, which become null once they are
// gone, so the end of the fight is read from those.
class FinalBossTest : public FinaleSceneTest {
 protected:
  void BossScene() {
    // The corners lie 16 from the centre on the four axes and take their height of 1.2 from the
    // parent. The boss starts exactly on C2.
    FinaleScene(R"({"name": "Corners", "position": [0, 1.2, 0], "children": [
        {"name": "C1", "position": [16, 0, 0]}, {"name": "C2", "position": [0, 0, 16]},
        {"name": "C3", "position": [-16, 0, 0]}, {"name": "C4", "position": [0, 0, -16]}]},
      {"name": "Boss", "position": [0, 1.2, 16], "layer": 15, "components": [
        {"type": "CapsuleCollider", "radius": 0.9, "height": 2.4},
        {"type": "CharacterMotor", "stableGroundLayers": 1, "collidableLayers": 1},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "PurpleBearBoss", "motor": "Boss#CharacterMotor", "corners": "Corners", "purpleProjectile": "Purple Ball",
         "debrisProjectile": "Boss Debris", "beeSpawner": "Bees#FinalBossBeeSpawner", "body": "Boss/Model/Body",
         "endingCutscene": "Ending#CutsceneAnimationController"}],
       "children": [{"name": "Model", "children": [{"name": "Body", "components": [{"type": "MeshFilter", "mesh": "sphere"},
            {"type": "MeshRenderer", "materials": [{"color": "#7b3fb0"}]}]}]}]},
      {"name": "Bees", "components": [{"type": "FinalBossBeeSpawner", "beePrefab": "Bee", "bossTransform": "Boss"}]},
      {"name": "Ending", "components": [{"type": "CutsceneAnimationController", "disablePlayer": false}]})");
  }
  // Dereferences the instance, so it may be used only while the boss exists; the checks on the end
  // of the fight ask Instance() itself.
  PurpleBearBoss& Boss() { return *PurpleBearBoss::Instance(); }
  void Fight() {
    BossScene();
    Play("hive");
    Companion().Activate();
    Steps(2);
  }
  void Place(const eng::Vec3& boss, const eng::Vec3& companion) {
    Boss().transform().setPosition(boss);
    Companion().transform().setPosition(companion);
  }
  std::vector<PurpleBearProjectile*> Projectiles() { return rt->FindObjectsOfType<PurpleBearProjectile>(); }
  // The fight under way, the jumps stopped, walking.
  void Walking() {
    // The order matters: Activate starts the jumps, so they can be stopped only after it, and
    // walking is set last so that no jump is left to interfere.
    Boss().Activate();
    Boss().StopAllRoutines();
    Boss().SetWalking();
  }
};

TEST_F(FinalBossTest, TheJumpsThrowFromTheThirdLandingWithPurpleBallsAtTheFifthAndEighthAndNeverReturnToTheirCorner) {
  Fight();
  Boss().Activate();
  // The landing count is taken in the frame in which a projectile is first seen.
  std::vector<std::pair<int, bool>> throws;  // landing count, purple
  std::set<std::uint64_t> seen;
  std::vector<eng::Vec3> landings;
  int lastCount = 0, tipAt = -1;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Frames(1, kDt);
    for (PurpleBearProjectile* p : Projectiles())
      if (seen.insert(p->instanceId()).second) throws.emplace_back(Boss().jumpCount, p->canBeThrownBack);
    const auto& tips = VurezeTipsUI::Instance()->_tipsQueue;
    if (tipAt < 0 && std::find(tips.begin(), tips.end(), "vureze_hive_3") != tips.end()) tipAt = Boss().jumpCount;
    if (Boss().jumpCount != lastCount) {
      lastCount = Boss().jumpCount;
      landings.push_back(Boss().transform().position());
    }
    // Reaching the eighth landing is not enough on its own, as its throw may be seen some frames
    // later. The frame limit ends the loop if the throws never come.
    if (Boss().jumpCount >= 8 && throws.size() >= 6) break;
  }
  const std::vector<std::pair<int, bool>> expected = {{3, false}, {4, false}, {5, true}, {6, false}, {7, false}, {8, true}};
  ASSERT_GE(throws.size(), 6u);
  throws.resize(6);
  EXPECT_EQ(throws, expected);
  // Two different corners are at least 22 apart, so a distance of more than 1 is enough to show
  // that the boss did not land where it took off.
  for (std::size_t i = 1; i < landings.size(); ++i) EXPECT_GT(glm::length(landings[i] - landings[i - 1]), 1) << i;
  EXPECT_EQ(tipAt, 5) << "the tip follows the fifth landing's throw";
}

TEST_F(FinalBossTest, WalkingItLeavesTheCentreRoundsTheOpeningOrGoesStraightAtTheCompanion) {
  Fight();
  Walking();
  struct Case {
    const char* what;
    eng::Vec3 boss, companion, direction;
  };
  // Both stand at the same height in every case, so only the directions on the floor are compared.
  const float y = 1.2f;
  const Case cases[] = {
      {"within 11 of the centre: away from it", {5, y, 0}, {14, y, 0}, {1, 0, 0}},
      {"13 out, the companion across the opening: round it on its side", {13, y, 0}, {-14, y, 2}, {0, 0, 1}},
      {"13 out, across the opening the other way", {13, y, 0}, {-14, y, -2}, {0, 0, -1}},
      {"13 out, the companion near: straight at it", {13, y, 0}, {13, y, 8}, {0, 0, 1}},
      {"20 out: straight at the companion", {20, y, 0}, {-14, y, 2}, eng::SafeNormalize(eng::Vec3(-34, 0, 2))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place(c.boss, c.companion);
    const eng::Vec3 v = Boss().WalkDirection();
    EXPECT_NEAR(glm::length(v), Boss().walkSpeed, 1e-3f);
    // Above 0.99 means within about 8 degrees, which leaves the walk some room without letting it
    // pass for another case.
    EXPECT_GT(glm::dot(eng::SafeNormalize(v), c.direction), 0.99f) << v.x << " " << v.z;
  }
}

TEST_F(FinalBossTest, ItDodgesAnAttackOnlyOnItsLevelAndNotTwiceAtOnce) {
  Fight();
  Walking();
  Place({10, 1.2f, 0}, {7, 1.2f, 0});
  Boss().HitByPlayerAttack();
  EXPECT_TRUE(Boss().IsDodging());
  EXPECT_GT(Boss()._dodgeDir.x, 0.99f) << "away from the companion";
  // Ends the dodge by hand, so the next hit is judged by the height alone and not refused because
  // a dodge is still running.
  Boss()._dodgeTime = 0;
  // The companion is now 2.4 - 1.2 = 1.2 higher, just over the one unit allowed.
  Place({10, 1.2f, 0}, {7, 2.4f, 0});
  Boss().HitByPlayerAttack();
  EXPECT_FALSE(Boss().IsDodging()) << "the companion is more than a unit higher";
  Place({10, 1.2f, 0}, {13, 1.2f, 0});
  Boss().HitByPlayerAttack();
  const eng::Vec3 first = Boss()._dodgeDir;
  // From here a new dodge would lead along -z instead of -x, so an unchanged direction proves that
  // the running one was kept.
  Place({10, 1.2f, 0}, {10, 1.2f, 3});
  Boss().HitByPlayerAttack();
  EXPECT_EQ(Boss()._dodgeDir, first) << "a dodge under way is not restarted";
}

TEST_F(FinalBossTest, APurpleStrikeEndsTheJumpsTwoFallsEndTheFightAndTheFlightNeedsTwoBounces) {
  Fight();
  Boss().Activate();
  Seconds(0.5f);
  eng::Object* ball = rt->Instantiate("Purple Ball", {0, 10, 0}, eng::kQuatIdentity);
  // The strike is reported directly; the ball itself never has to fly or hit anything.
  Boss().HitByProjectile(ball->GetComponent<PurpleBearProjectile>());
  EXPECT_EQ(Boss()._hitCount, 1);
  Seconds(0.9f);
  EXPECT_EQ(Boss()._currentState, PurpleBearBoss::FightState::Jump) << "it hangs still for a second";
  Seconds(0.2f);
  EXPECT_EQ(Boss()._currentState, PurpleBearBoss::FightState::Walk);

  // The boss is set outside the roof instead of being driven there. One frame must notice it and
  // start the flight along with the second phase.
  Boss().transform().setPosition({30, 101, 0});  // driven off the roof
  Frames(1, kDt);
  EXPECT_EQ(Boss()._currentState, PurpleBearBoss::FightState::Fly);
  EXPECT_EQ(Boss()._currentPhase, 2);
  Frames(2, kDt);
  EXPECT_EQ(Path("Bees")->childCount(), 3) << "three minions";

  ball = rt->Instantiate("Purple Ball", {0, 10, 0}, eng::kQuatIdentity);
  Boss().HitByProjectile(ball->GetComponent<PurpleBearProjectile>());
  EXPECT_EQ(Boss()._hitCount, 2);
  Seconds(1.2f);
  EXPECT_EQ(Boss()._currentState, PurpleBearBoss::FightState::Fly) << "the first strike in flight is only a flinch";

  // With a count of two, the next two hits only bounce and leave _hitCount at 2; the third one
  // counts, makes it 3 and brings the boss back to walking.
  Boss()._projectileBounceCount = 2;  // as a later purple ball of the flight sets it
  ball = rt->Instantiate("Purple Ball", {0, 10, 0}, eng::kQuatIdentity);
  auto* projectile = ball->GetComponent<PurpleBearProjectile>();
  for (int bounce = 0; bounce < 2; ++bounce) {
    Boss().HitByProjectile(projectile);
    EXPECT_EQ(Boss()._hitCount, 2) << "bounce " << bounce;
  }
  Boss().HitByProjectile(projectile);
  EXPECT_EQ(Boss()._hitCount, 3);
  Seconds(1.1f);
  EXPECT_EQ(Boss()._currentState, PurpleBearBoss::FightState::Walk);

  // The same fall as before, but in the second phase it ends the fight: boss and companion
  // disappear and the bear gets its physics back.
  Boss().transform().setPosition({30, 101, 0});
  Frames(2, kDt);
  EXPECT_EQ(PurpleBearBoss::Instance(), nullptr) << "the fight is over";
  EXPECT_EQ(PlayableVureze::Instance(), nullptr) << "the bear takes over again";
  EXPECT_TRUE(PlayerController::instance->isActive);
}

TEST_F(FinalBossTest, AProjectileRisesForASecondThenFliesAtWhereTheCompanionWillBeAndIsGoneAfterTenSeconds) {
  Fight();
  Companion().transform().setPosition({0, 0.66f, 0});
  eng::Object* ball = rt->Instantiate("Boss Debris", {20, 1, 0}, eng::kQuatIdentity);
  auto* p = ball->GetComponent<PurpleBearProjectile>();
  // Set before the first frame, as the target of the climb. From 1 to 46 in a second, the ball
  // should be halfway, at 23.5, after half a second.
  p->thresholdHeight = 46;
  Frames(1, kDt);
  EXPECT_FALSE(p->_collider->enabled()) << "off until the throw";
  Seconds(0.5f);
  EXPECT_NEAR(ball->transform().position().y, 23.5f, 1.5f);
  EXPECT_NEAR(ball->transform().position().x, 20, 1e-3f);
  // Brings the total to a little over one second, past the moment of the throw.
  Seconds(0.55f);
  ASSERT_TRUE(p->_hasBeenThrown);
  EXPECT_TRUE(p->_collider->enabled());
  const float speed = glm::length(p->_velocity);
  EXPECT_GE(speed, 30);
  EXPECT_LE(speed, 50);
  // The aim is compared with the companion's predicted place 0.8 s ahead, with a tolerance of
  // about 11 degrees.
  EXPECT_GT(glm::dot(glm::normalize(p->_velocity), glm::normalize(Companion().GetPredictedPosition(0.8f) - ball->transform().position())), 0.98f);

  eng::Object* late = rt->Instantiate("Purple Ball", {40, 1, 0}, eng::kQuatIdentity);
  Seconds(1.1f);
  // Stopped after its throw so that it cannot hit anything and vanish early; only its age can then
  // remove it. 1.1 + 8.8 s is just under ten seconds, and 0.2 s more is just over.
  late->GetComponent<PurpleBearProjectile>()->_velocity = eng::Vec3(0.0f);  // hangs where it was thrown
  // The raw pointer may not be used after the object is freed, whereas the handle then gives null.
  // That is why the last check asks the handle first.
  const eng::Handle<eng::Object> lateHandle(late);  // the object is freed once it is gone
  Seconds(8.8f);
  ASSERT_NE(lateHandle.get(), nullptr);
  EXPECT_FALSE(late->destroying());
  Seconds(0.2f);
  EXPECT_TRUE(lateHandle.get() == nullptr || lateHandle.get()->destroying()) << "gone ten seconds after it was made";
}

TEST_F(FinalBossTest, ABattedBallFliesAtFiftyTowardTheBossAndTheBossSendsItBackAtTheCompanion) {
  Fight();
  // Only the object is switched on, without Activate, so no jumps move the boss during the test.
  Boss().object().SetActive(true);
  // The boss is at z = 20, the ball at 5 and the companion at 0, so the sign of the velocity's z
  // alone tells whom the ball is heading for.
  Place({0, 1.2f, 20}, {0, 0.66f, 0});
  eng::Object* ball = rt->Instantiate("Purple Ball", {0, 5, 5}, eng::kQuatIdentity);
  auto* p = ball->GetComponent<PurpleBearProjectile>();
  Frames(1, kDt);
  p->VurezeBounceBack();
  EXPECT_NEAR(glm::length(p->_velocity), 50, 1e-3f);
  EXPECT_GT(p->_velocity.z, 0) << "toward the boss";
  EXPECT_FALSE(p->_collider->enabled());
  // At 50 a second the ball covers 12.5 in this time, less than the 15.5 to the boss, so it is
  // still on its way when the boss's return is called by hand.
  Seconds(0.25f);
  EXPECT_TRUE(p->_collider->enabled()) << "back on 0.2 s later";
  p->PurpleBearBounceBack();
  EXPECT_LT(p->_velocity.z, 0) << "back toward the companion";
  const float speed = glm::length(p->_velocity);
  EXPECT_GE(speed, 30);
  EXPECT_LE(speed, 50);
}

TEST_F(FinalBossTest, BallsWithoutACompanionOrABossAreDroppedSafely) {
  Fight();
  eng::Object* ball = rt->Instantiate("Purple Ball", {0, 5, 5}, eng::kQuatIdentity);
  auto* p = ball->GetComponent<PurpleBearProjectile>();
  Frames(1, kDt);
  Companion().DestroyVureze();
  // Lets the companion's removal take effect, so that the throw really finds nobody.
  Frames(1, kDt);
  p->ThrowProjectile();
  EXPECT_TRUE(ball->destroying()) << "nothing to throw at";
  eng::Object* other = rt->Instantiate("Purple Ball", {0, 5, 5}, eng::kQuatIdentity);
  Frames(1, kDt);
  rt->Destroy(&Boss().object());
  Frames(1, kDt);
  rt->Destroy(other);  // tells no boss
  Frames(2, kDt);
  // There is no value to compare: reaching this line without a crash, after a ball has been
  // destroyed with no boss left, is the result.
  SUCCEED();
}

TEST_F(FinalBossTest, MinionsDescendFromTheBossAndHuntTheCompanionsHeadWithoutCalmingDown) {
  Fight();
  Boss().transform().setPosition({0, 40, 0});
  // The bee appears at the boss and has a start position of its own 35 lower: 40 - 35 gives the 5
  // checked below.
  eng::Object* bee = Get<FinalBossBeeSpawner>("Bees")->SpawnBee({0, 0, 5}, 35);
  ASSERT_NE(bee, nullptr);
  auto* enemy = bee->GetComponent<EnemyBase>();
  EXPECT_TRUE(enemy->ignoreDeathTriggers);
  Frames(2, kDt);
  // 90000 is 300² and 93025 is 305², so the range for calming down lies a little beyond the one
  // for anger.
  EXPECT_FLOAT_EQ(enemy->angerRange, 90000);
  EXPECT_FLOAT_EQ(enemy->calmDownRange, 93025);
  EXPECT_FLOAT_EQ(enemy->respawnRange, 90000);
  EXPECT_EQ(enemy->target.get(), &Companion().GetHeadTransform()->object());
  EXPECT_NEAR(enemy->startPos.y, 5, 0.01f);
  // The bee began near the boss's height of 40, so being below 10 shows that it has come down by
  // itself.
  Seconds(1.1f);
  EXPECT_LT(bee->transform().position().y, 10);
  Companion().DestroyVureze();
  Frames(2, kDt);
  EXPECT_EQ(enemy->Target(), &PlayerController::instance->object()) << "the bear once the companion is gone";
  Get<FinalBossBeeSpawner>("Bees")->KillAllBees();
  // The children are counted after a frame, when the killed bees have left the holder.
  Frames(1, kDt);
  EXPECT_EQ(Path("Bees")->childCount(), 0);
}

}  // namespace
}  // namespace twk::test
