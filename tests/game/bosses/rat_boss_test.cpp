// The giant rat: its attack cycle, a missed head slam coming round again (also from the start of
// a cycle), the head open only after it lands, the beams by the camera's angle and the key it
// leaves.
#include "boss_fixture.h"
#include "game/bosses/rat_boss.h"
#include "game/level/key.h"

#include <gmock/gmock.h>

#include <vector>

using twk::test::BossTest;

class RatBossTest : public BossTest {
 protected:
  static constexpr float kFar = 30;  // the bear waits at the room's mouth, out of reach
  RatBoss& Fight() {
    RatBoss& rat = FightIn<RatBoss>("Rat", "level_4", eng::Vec3(50, 0.9f, -62));
    PutBear(eng::Vec3(50, 0.9f, -88 + kFar));
    return rat;
  }
  // The attacks in the order they start, skipping the idle pauses between them.
  std::vector<int> Attacks(RatBoss& rat, std::size_t count) {
    std::vector<int> seen;
    // Starting from 0 means an attack already running at the call counts as the first entry. An
    // idle frame sets it back to 0, so the same attack twice with a pause between is listed twice.
    int last = 0;
    RunUntil([&] {
      // Cleared on each idle frame, which cuts short the wait before the next attack.
      if (rat.currentAttack == 0) rat.nextAttack = 0;
      if (rat.currentAttack != 0 && rat.currentAttack != last) seen.push_back(rat.currentAttack);
      last = rat.currentAttack;
      return seen.size() >= count;
    }, 120);
    // A timeout is not reported here: the list comes back short and fails the caller's
    // ElementsAre.
    return seen;
  }
};

TEST_F(RatBossTest, TheFirstAttackIsTheSweepThreeSecondsInAndAMissedSlamComesRoundWithTheAttackBeforeIt) {
  RatBoss& rat = Fight();
  const float start = Now();
  ASSERT_TRUE(RunUntil([&] { return rat.currentAttack != 0; }, 4));
  EXPECT_NEAR(Now() - start, 3, 0.1f);
  EXPECT_EQ(rat.currentAttack, 2);
  // The sweep, 2, is still running and so is listed first. The slam, 1, misses the distant bear
  // and steps back to the 3 before it, so both run again.
  EXPECT_THAT(Attacks(rat, 5), testing::ElementsAre(2, 3, 1, 3, 1));
  EXPECT_EQ(rat.health, 3);
}

TEST_F(RatBossTest, AMissedSlamAtTheStartOfTheCycleGoesBackToItsEndInsteadOfOffTheTable) {
  RatBoss& rat = Fight();
  rat.attackSequence = {1, 2, 3};
  // A miss at index 0 has no entry before it, so the index wraps to the last one: 1, then 3, then
  // 1 again.
  EXPECT_THAT(Attacks(rat, 3), testing::ElementsAre(1, 3, 1));
  EXPECT_LT(rat.sequenceIndex, rat.attackSequence.size());
}

TEST_F(RatBossTest, TheHeadIsOpenOnlyOnceItLandsAndAHitSlamGoesOnWithTheSequence) {
  RatBoss& rat = Fight();
  rat.attackSequence = {1, 3, 2};
  rat.nextAttack = 0;
  ASSERT_TRUE(RunUntil([&] { return rat.currentAttack == 1; }, 2));
  EXPECT_TRUE(rat.invulnerable) << "winding up";
  EXPECT_TRUE(rat.headDamageBox->activeSelf());
  rat.OnTriggerEnter(AttackCollider());
  EXPECT_EQ(rat.health, 3);
  ASSERT_TRUE(RunUntil([&] { return !rat.invulnerable; }, 2));
  EXPECT_FALSE(rat.headDamageBox->activeSelf());
  rat.OnTriggerEnter(AttackCollider());
  EXPECT_EQ(rat.health, 2);
  EXPECT_TRUE(rat.invulnerable) << "one hit per slam";
  EXPECT_FLOAT_EQ(rat.headCollision->transform().localScale().y, 1);
  // With {1, 3, 2} a miss would wrap back to 2; the hit makes 3 come next.
  EXPECT_THAT(Attacks(rat, 2), testing::ElementsAre(1, 3)) << "the slam under way, then the next entry";
}

TEST_F(RatBossTest, BeamsTurnSeeThroughOnlyWhileTheCameraLooksDiagonally) {
  struct Case {
    float yaw;
    bool seeThrough;
  };
  // The band lies within 10 degrees of a diagonal, edges excluded: 35 and 55 fail, 35.5 passes.
  // -45 and 405 check that yaws outside 0 to 360 count the same as their wrapped values.
  for (const Case& c : {Case{0, false}, Case{35, false}, Case{35.5f, true}, Case{45, true}, Case{55, false},
                        Case{135, true}, Case{-45, true}, Case{405, true}, Case{90, false}})
    EXPECT_EQ(RatBoss::BeamsSeeThrough(c.yaw), c.seeThrough) << c.yaw;
}

TEST_F(RatBossTest, ThreeHitsPlayTheEndDropTheBarrierAndLeaveKey24) {
  RatBoss& rat = Fight();
  eng::Object* wall = Path("Bosses/Rat/Invisible Wall");
  ASSERT_TRUE(wall->activeSelf());
  // Taken before the hits, because the boss object is gone by the time the key's place is checked.
  const eng::Vec3 at = rat.transform().position();
  for (int i = 0; i < 3; ++i) {
    // Opened by hand, so the test need not wait for a slam to land before each hit.
    rat.invulnerable = false;
    rat.OnTriggerEnter(AttackCollider());
    Seconds(1.1f);
  }
  EXPECT_EQ(rat.health, 0);
  EXPECT_TRUE(rat.anim->GetCurrentStateInfo().IsName("dead") || rat.anim->IsInTransition());
  Seconds(2.5f);
  EXPECT_FALSE(wall->activeSelf());
  Key* key = nullptr;
  for (Key* k : rt->FindObjectsOfType<Key>()) key = k;
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->keyID, 24);
  EXPECT_NEAR(glm::length(key->transform().position() - (at + eng::Vec3(0, 1, 0))), 0, 1e-3f);
  EXPECT_EQ(Path("Bosses/Rat/Rat Boss"), nullptr);
  EXPECT_TRUE(TrackPlaying("Scene 1"));
}
