// The yeti: the run of attacks before each stun (5, then 2, 8 after the first hit), the 7 s stun
// with the shield down, the knock-back at its end, the restart after a hit and after a revive,
// and its end as scenery with key 8.
#include "boss_fixture.h"
#include "game/bosses/yeti_boss.h"
#include "game/level/key.h"

#include <gmock/gmock.h>

#include <vector>

using twk::test::BossTest;

class YetiBossTest : public BossTest {
 protected:
  // The bear out of harm: these cases count the yeti's attacks, not the bear's hearts.
  YetiBoss& Fight() {
    YetiBoss& yeti = FightIn<YetiBoss>("Yeti", "level_2", eng::Vec3(50, 0.9f, -55));
    Bear().SetInvulnerable(true);
    return yeti;
  }
  // The attacks (0 for a stun) in the order they start, until `count` are seen.
  std::vector<int> Attacks(YetiBoss& yeti, std::size_t count, float seconds = 60) {
    std::vector<int> seen;
    // Differs from both 0 and -3, so the first frame is recorded even when it is an idle 0. After
    // that a value is added only when it changes.
    int last = -2;
    RunUntil([&] {
      // Once the yeti's anim is gone the reading becomes -3, which shows as an extra entry in the
      // list.
      const int now = yeti.anim ? yeti.currentAttack : -3;
      if (now != last) seen.push_back(now);
      last = now;
      return seen.size() >= count;
    }, seconds);
    return seen;
  }
  float ShieldY() const { return Path("Bosses/Yeti/Yeti Protection")->transform().position().y; }
};

TEST_F(YetiBossTest, FiveAttacksComeBeforeTheFirstStunAndTwoBeforeEachFurtherOne) {
  YetiBoss& yeti = Fight();
  PutBear(eng::Vec3(50, 0.9f, -45));
  // The leading 0 is the wait before the first attack. Then come five entries, 2 1 3 2 1, and the
  // stun as 0. The list goes on with 2 and 3, where starting over would give 2 and 1.
  EXPECT_THAT(Attacks(yeti, 9, 90), testing::ElementsAre(0, 2, 1, 3, 2, 1, 0, 2, 3));
}

TEST_F(YetiBossTest, TheStunLowersTheShieldForSevenSecondsAndKnocksBackABearThatCameClose) {
  YetiBoss& yeti = Fight();
  PutBear(eng::Vec3(50, 0.9f, -45));
  // All three together mark the stun: currentAttack is 0 in other pauses too, so the attack
  // counter must have run out and the guard must be open as well.
  ASSERT_TRUE(RunUntil([&] { return yeti.nextStun == 0 && yeti.currentAttack == 0 && !yeti.invulnerable; }, 60));
  EXPECT_NEAR(ShieldY(), YetiBoss::kShieldUp, 0.5f);
  const float start = Now();
  Seconds(2);
  EXPECT_NEAR(ShieldY(), YetiBoss::kShieldDown, 0.1f);
  EXPECT_NEAR(Path("Bosses/Yeti/Yeti Protection/Shield Collider")->transform().localScale().x, 0.25f, 0.05f);
  PutBear(yeti.transform().position() + eng::Vec3(0, 0.9f, 4));  // over the sunk shield, by the yeti
  // The counter is reloaded with 2 as the stun ends, so that change marks the moment.
  ASSERT_TRUE(RunUntil([&] { return yeti.nextStun == 2; }, 8));
  EXPECT_NEAR(Now() - start, YetiBoss::kStunTime, 0.1f);
  EXPECT_GT(Bear().yVelocity, 10) << "thrown off with force 25";
  EXPECT_FALSE(yeti.invulnerable) << "open until the next attack raises the shield, and flagged so after";
}

TEST_F(YetiBossTest, AHitDuringTheStunRestartsTheRunAfterAPauseWithTheNextEntry) {
  YetiBoss& yeti = Fight();
  PutBear(eng::Vec3(50, 0.9f, -45));
  ASSERT_TRUE(RunUntil([&] { return yeti.nextStun == 0 && yeti.currentAttack == 0 && !yeti.invulnerable; }, 60));
  Seconds(1);
  yeti.OnTriggerEnter(AttackCollider());
  EXPECT_EQ(yeti.health, 2);
  EXPECT_TRUE(yeti.invulnerable);
  EXPECT_EQ(yeti.nextStun, 8);
  const float hit = Now();
  ASSERT_TRUE(RunUntil([&] { return yeti.currentAttack != 0; }, 3));
  // The next attack comes 1 s after the hit, though about 6 s of the 7 s stun were still to run.
  EXPECT_NEAR(Now() - hit, 1, 0.1f);
  EXPECT_EQ(yeti.currentAttack, 2) << "the sixth entry";
}

TEST_F(YetiBossTest, AfterARevivalAtLeastTwoAttacksComeBeforeTheNextStunAndTheWavesAreGone) {
  YetiBoss& yeti = Fight();
  PutBear(eng::Vec3(50, 0.9f, -45));
  // A wave must exist first, or finding none after the death would prove nothing.
  ASSERT_TRUE(RunUntil([&] { return yeti.groundAttacks[0].get() != nullptr; }, 10));
  // Forces the hardest case: left at 0 it would allow a stun right after the revival, so the value
  // of 2 checked below must come from the restart.
  yeti.nextStun = 0;
  HealthManager::instance->Death();
  Frames(2, kDt);
  EXPECT_EQ(yeti.groundAttacks[0].get(), nullptr);
  EXPECT_EQ(yeti.snowBallObject->transform().position(), YetiBoss::kSnowballRest);
  HealthManager::instance->Revive();
  GameManager::instance->EndReviveScreen();
  EXPECT_EQ(yeti.nextStun, 2);
  // Entry 2 ran before the death, so the list resumes with 1 and 3.
  EXPECT_THAT(Attacks(yeti, 4, 25), testing::ElementsAre(0, 1, 3, 0)) << "the next entries, then a stun";
}

TEST_F(YetiBossTest, BeatenItPlaysTheCutsceneAndStaysAsSolidSceneryBesideKey8) {
  YetiBoss& yeti = Fight();
  // Kept apart from the component: the object outlives YetiBoss, and yeti must not be touched once
  // the component is removed.
  eng::Object* obj = &yeti.object();
  for (int i = 0; i < 3; ++i) {
    yeti.invulnerable = false;
    yeti.OnTriggerEnter(AttackCollider());
    Seconds(1.1f);
  }
  ASSERT_TRUE(RunUntil([&] { return obj->GetComponent<YetiBoss>() == nullptr; }, 8)) << "DisableBoss at the cutscene's end";
  Key* key = nullptr;
  for (Key* k : rt->FindObjectsOfType<Key>()) key = k;
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->keyID, 8);
  EXPECT_NEAR(glm::length(key->transform().position() - Path("Bosses/Yeti/Key Anchor")->transform().position()), 0, 1e-3f);
  EXPECT_EQ(Path("Bosses/Yeti/Yeti Protection"), nullptr);
  EXPECT_FALSE(Path("Bosses/Yeti/Boss Entrance Collider")->GetComponent<eng::Collider>()->enabled());
  EXPECT_TRUE(Path("Bosses/Yeti/Yeti Boss/Model/Body")->GetComponent<eng::Collider>()->enabled());
  EXPECT_TRUE(TrackPlaying("Scene 1"));
}
