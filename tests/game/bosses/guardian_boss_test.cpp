// The stone guardian: the slam timetable and its wrap, the swipe's reach, the shock ring's rim,
// hurt only by "GuardianBlock" objects and only during the fight, the stun and its minions, a
// death mid-stun then a revive (its body must come back), and the bridge and key 16 at the end.
#include "boss_fixture.h"
#include "game/bosses/guardian_boss.h"
#include "game/enemies/enemy_base.h"
#include "game/level/key.h"

#include <gmock/gmock.h>

#include <vector>

using twk::test::BossTest;

// Runs the stone guardian through whole fights in a loaded level and checks its timing, reach,
// damage rules and ending. Fight() gives the tests a started fight with a bear that can't be hurt,
// and the helpers reach the level's blocks and the guardian's body collider. Hits are made by
// calling OnTriggerEnter directly with a collider, so no block has to fall. Time passes only
// through Seconds and RunUntil, so each check depends on the waits before it.
class GuardianBossTest : public BossTest {
 protected:
  GuardianBoss& Fight() {
    GuardianBoss& g = FightIn<GuardianBoss>("Guardian", "level_3", eng::Vec3(50, 0.9f, -50));
    Bear().SetInvulnerable(true);
    return g;
  }
  eng::Collider& Block(int i = 1) {
    return *Path("Bosses/Guardian/Guardian Blocks/Guardian Block " + std::to_string(i))->GetComponent<eng::BoxCollider>();
  }
  bool Capsule(GuardianBoss& g) const { return g.GetComponent<eng::CapsuleCollider>()->enabled(); }
  // Slam start times, the guardian held still far from the bear.
  std::vector<float> SlamStarts(GuardianBoss& g, std::size_t n) {
    std::vector<float> starts;
    // Starting from 0 means a slam already under way at the call counts as the first start. On a
    // timeout the list comes back short, so callers assert its size before indexing.
    int last = 0;
    RunUntil([&] {
      if (g.currentAttack == 1 && last != 1) starts.push_back(Now());
      last = g.currentAttack;
      return starts.size() >= n;
    }, 80);
    return starts;
  }
};

TEST_F(GuardianBossTest, SlamsFollowTheTimetableAndItStartsAgainAfterTheTwelfth) {
  GuardianBoss& g = Fight();
  g.speed = 0;
  PutBear(eng::Vec3(50, 0.9f, -40));  // 40 away: no swipe
  const float start = Now();
  const std::vector<float> s = SlamStarts(g, 3);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_NEAR(s[0] - start, 5, 0.1f);
  EXPECT_NEAR(s[1] - s[0], 4 + 3, 0.1f) << "3 s wind-up and 1 s recovery, then the second entry";
  EXPECT_NEAR(s[2] - s[1], 4 + 5, 0.1f);
  // Set while the third slam is still running, so that slam becomes w[0]. The index then passes 11
  // and wraps to 0, and w[1] follows 4 + 5 = 9 s after w[0].
  g.sequenceIndex = 11;
  const std::vector<float> w = SlamStarts(g, 2);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(g.sequenceIndex, 0);
  EXPECT_NEAR(w[1] - w[0], 4 + 5, 0.1f) << "back to the first entry";
}

TEST_F(GuardianBossTest, ItSwipesOnlyWithinSquaredDistance200) {
  GuardianBoss& g = Fight();
  g.speed = 0;
  const eng::Vec3 at = g.transform().position();
  PutBear(at + eng::Vec3(0, 0.9f, 14.3f));  // 204.5
  // The first slam is due 5 s into the fight, so a 0 after one second means that no attack of
  // either kind began.
  Seconds(1);
  EXPECT_EQ(g.currentAttack, 0);
  PutBear(at + eng::Vec3(0, 0.9f, 13.9f));  // 193.2
  ASSERT_TRUE(RunUntil([&] { return g.currentAttack == 2; }, 0.5f));
  const float swipe = Now();
  ASSERT_TRUE(RunUntil([&] { return g.currentAttack == 0; }, 3));
  EXPECT_NEAR(Now() - swipe, 2.5f, 0.1f);
  EXPECT_NEAR(g.nextGroundAttack - Now(), 2, 0.05f) << "the next slam 2 s after a swipe";
}

TEST_F(GuardianBossTest, TheRingHurtsOnlyAtItsRimAndBelowTwoUnitsAboveItsCentre) {
  struct Case {
    eng::Vec3 player;
    bool hit;
  };
  const eng::Vec3 ring(0, 0, 0);
  // For a ring of 10, a player 9 out is hit and one 7.9 out is inside the rim. The 30 case shows
  // that this check sets no outer limit there. Height is strict: 1.9 hits, 2.0 does not.
  for (const Case& c : {Case{{9, 0.5f, 0}, true}, Case{{7.9f, 0.5f, 0}, false}, Case{{0, 0.5f, 9}, true},
                        Case{{9, 1.9f, 0}, true}, Case{{9, 2.0f, 0}, false}, Case{{30, 0.5f, 0}, true}})
    EXPECT_EQ(GuardianBoss::RingHits(ring, 10, c.player), c.hit) << c.player.x << "," << c.player.y << "," << c.player.z;

  GuardianBoss& g = Fight();
  g.speed = 0;
  PutBear(eng::Vec3(50, 0.9f, -40));
  ASSERT_TRUE(RunUntil([&] { return g.groundAttack.get() != nullptr; }, 10));
  const float made = Now();
  Seconds(0.5f);
  const auto* sphere = g.groundAttack->GetComponent<eng::SphereCollider>();
  // Half a second of growth gives about 2 + 20 * 0.5 = 12. The tolerance of 1 equals 0.05 s of
  // growth.
  EXPECT_NEAR(sphere->radius, 2 + 20 * (Now() - made), 1.0f) << "20 a second, give or take the frames around its making";
  HealthManager::instance->Death();
  EXPECT_EQ(g.groundAttack.get(), nullptr) << "a pause removes the ring";
}

TEST_F(GuardianBossTest, OnlyABlockDuringTheFightHurtsItThenAStunAndThreeMinions) {
  PlayArena("Guardian", "level_3");
  GuardianBoss* g = rt->FindObjectsOfType<GuardianBoss>().front();
  // With no shots to click through, the fight can start within the 5 s allowed below.
  g->startCinematics.clear();
  g->OnTriggerEnter(Block());  // through the start trigger, before the fight
  EXPECT_EQ(g->health, 3);
  PutBear(eng::Vec3(50, 0.9f, -50));
  ASSERT_TRUE(RunUntil([&] { return g->activated; }, 5));
  Bear().SetInvulnerable(true);
  g->OnTriggerEnter(AttackCollider());
  EXPECT_EQ(g->health, 3) << "the bear's own attack never hurts it";
  g->OnTriggerEnter(Block());
  EXPECT_EQ(g->health, 2);
  EXPECT_FLOAT_EQ(g->speed, 4);
  EXPECT_FALSE(Capsule(*g));
  g->OnTriggerEnter(Block(2));
  EXPECT_EQ(g->health, 2) << "stunned";
  // Counted during the stun, before the minions appear, so enemies already present don't count
  // towards the three.
  const std::size_t before = rt->FindObjectsOfType<EnemyBase>().size();
  Seconds(3.1f);
  EXPECT_TRUE(Capsule(*g));
  ASSERT_EQ(rt->FindObjectsOfType<EnemyBase>().size(), before + 3);
  for (EnemyBase* e : rt->FindObjectsOfType<EnemyBase>()) {
    EXPECT_FLOAT_EQ(e->speed, 8);
    EXPECT_EQ(e->respawnDelay, 0);
  }
  HealthManager::instance->Death();
  // The stun is over and the body is back, so only the pause can refuse this block.
  g->OnTriggerEnter(Block());
  EXPECT_EQ(g->health, 2) << "not while paused";
}

TEST_F(GuardianBossTest, ADeathMidStunThenARevivePutsBothBackAndLeavesItBeatable) {
  GuardianBoss& g = Fight();
  g.OnTriggerEnter(Block());
  Seconds(1);
  ASSERT_FALSE(Capsule(g));
  HealthManager::instance->Death();
  HealthManager::instance->Revive();
  GameManager::instance->EndReviveScreen();
  EXPECT_TRUE(Capsule(g)) << "its body is back";
  EXPECT_FALSE(g.hitAnim);
  EXPECT_NEAR(glm::length(g.transform().position() - g.startPos), 0, 1e-3f);
  EXPECT_NEAR(glm::length(Bear().transform().position() - (g.startPos + eng::Vec3(0, 1, 20))), 0, 0.2f);
  // Health goes from 2 to 1: the revive ends the stun at once but does not give back the health
  // lost before the death.
  g.OnTriggerEnter(Block());
  EXPECT_EQ(g.health, 1);
  // Outlasts the new stun, during which the last block would be ignored.
  Seconds(3.1f);
  g.OnTriggerEnter(Block());
  EXPECT_EQ(g.health, 0);
  Seconds(1.2f);
  EXPECT_TRUE(Path("Bosses/Guardian/Bridge")->activeSelf());
  Key* key = nullptr;
  for (Key* k : rt->FindObjectsOfType<Key>()) key = k;
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->keyID, 16);
  // The boss object is gone by now, so g must not be read after the wait above.
  EXPECT_EQ(Path("Bosses/Guardian/Guardian Boss"), nullptr);
  EXPECT_FALSE(Bear().isInvulnerable);
}
