// The spinning turtle: wall bounces before each stun (1, 3, 5), the stun lengths (10, 8, 6 s), the
// rain of 20 rocks round the bear, where the shell heads after a bounce, the restart from the
// centre after a revive (the shell must move again) and the key it leaves.
#include "boss_fixture.h"
#include "game/bosses/falling_rock.h"
#include "game/bosses/turtle_boss.h"
#include "game/level/key.h"

#include <cmath>

using twk::test::BossTest;

namespace {
const eng::Vec3 kCentre(50, 0, -65);
}

class TurtleBossTest : public BossTest {
 protected:
  TurtleBoss& Fight() {
    TurtleBoss& t = FightIn<TurtleBoss>("Turtle", "level_1", eng::Vec3(50, 0.9f, -50));
    Bear().SetInvulnerable(true);
    return t;
  }
  // Falling rocks are counted as the children of the arena centre object.
  int Rocks() const { return Path("Bosses/Turtle/Arena Centre")->childCount(); }
  // Runs until the shell is stunned; the seconds it took.
  float UntilStunned(TurtleBoss& t, float seconds = 20) {
    const float start = Now();
    // stun alone is not enough: it also stays set while the shell recovers from a hit, when it is
    // invulnerable. EXPECT is used because ASSERT cannot leave a function that returns a value.
    EXPECT_TRUE(RunUntil([&] { return t.stun && !t.invulnerable; }, seconds)) << "never stunned";
    return Now() - start;
  }
  void Hit(TurtleBoss& t) { t.OnTriggerEnter(AttackCollider()); }
};

TEST_F(TurtleBossTest, BouncesBeforeAStunGrowWithEachLostHitPoint) {
  struct Case {
    int health, bounces;
  };
  // These fit 7 - 2 x health: 7 - 6 = 1, 7 - 4 = 3, 7 - 2 = 5.
  for (const Case& c : {Case{3, 1}, Case{2, 3}, Case{1, 5}}) EXPECT_EQ(TurtleBoss::StunCount(c.health), c.bounces) << c.health;
}

TEST_F(TurtleBossTest, TheFirstWallStunsItForTenSecondsUnderTwentyRocksRoundTheBear) {
  TurtleBoss& t = Fight();
  EXPECT_NEAR(glm::length(t.transform().position() - kCentre), 0, 0.5f) << "moved to the centre";
  PutBear(eng::Vec3(50, 0.9f, -45));
  UntilStunned(t);
  // At full health one wall is enough, so the stun comes with no bounce on the counter.
  EXPECT_EQ(t.bounces, 0);
  const eng::Vec3 bear = Bear().transform().position();
  // Twenty rocks 0.1 s apart need 2 s; the extra 0.05 s keeps the count clear of the last rock's
  // frame.
  Seconds(2.05f);
  ASSERT_EQ(Rocks(), 20) << "one every 0.1 s, none landed yet";
  eng::Object* holder = Path("Bosses/Turtle/Arena Centre");
  for (int i = 0; i < holder->childCount(); ++i) {
    const eng::Vec3 p = holder->child(i)->transform().position();
    // Offsets run from -15 up to but not including 15, with 0.01 for rounding: -15 passes and 15
    // fails.
    EXPECT_GE(p.x - bear.x, -15.01f);
    EXPECT_LT(p.x - bear.x, 14.99f);
    EXPECT_GE(p.z - bear.z, -15.01f);
    EXPECT_LT(p.z - bear.z, 14.99f);
  }
  // Steps back over the 2.05 s already run, to the moment the stun began.
  const float stunned = Now() - 2.05f;
  ASSERT_TRUE(RunUntil([&] { return t.invulnerable; }, 12));
  EXPECT_NEAR(Now() - stunned, 10, 0.2f);
  EXPECT_EQ(Rocks(), 0) << "all landed";
}

TEST_F(TurtleBossTest, AHitEndsTheStunClearsTheRocksAndMakesTheShellFasterWithShorterStuns) {
  TurtleBoss& t = Fight();
  PutBear(eng::Vec3(50, 0.9f, -45));
  UntilStunned(t);
  Seconds(0.5f);
  // Without rocks in the air here, the zero count after the hit would prove nothing.
  ASSERT_GT(Rocks(), 0);
  Hit(t);
  EXPECT_EQ(t.health, 2);
  EXPECT_FLOAT_EQ(t.speed, 20);
  EXPECT_EQ(t.stunTime, 8);
  EXPECT_TRUE(t.invulnerable) << "recovering";
  Frames(1, kDt);
  EXPECT_EQ(Rocks(), 0);
  EXPECT_GT(Bear().yVelocity, 10) << "thrown toward the centre";
  ASSERT_TRUE(RunUntil([&] { return !t.stun; }, 3));
  // Three walls now.
  int stuns = 0;
  int bouncesSeen = 0;
  int last = 0;
  RunUntil([&] {
    // Only a change to a value above 0 counts, so a reset to 0 is ignored. With 2 health the third
    // wall stuns, so the counter shows 1, then 2.
    if (t.bounces != last && t.bounces > 0) ++bouncesSeen;
    last = t.bounces;
    if (t.stun) ++stuns;
    return t.stun;
  }, 30);
  EXPECT_EQ(bouncesSeen, 2) << "two bounces counted, the third stuns";
  const float start = Now();
  ASSERT_TRUE(RunUntil([&] { return t.invulnerable; }, 10));
  EXPECT_NEAR(Now() - start, 8, 0.2f);
}

TEST_F(TurtleBossTest, AfterABounceItHeadsForTheBearPastAFarWallAndForTheCentreBeforeANearOne) {
  TurtleBoss& t = Fight();
  t.stun = true;  // hold it still while placing it
  t.body->setKinematic(true);
  t.transform().setPosition(kCentre);
  PutBear(eng::Vec3(50, 0.9f, -55));  // north: the wall behind the bear is 30 away
  Frames(1, kDt);
  t.SelectDirection();
  // direction is flat: its y is the world's z. From z -65 to the bear at -55 it is (0, 1).
  EXPECT_NEAR(t.direction.y, 1, 1e-3f);
  t.transform().setPosition(eng::Vec3(70, 0, -65));
  PutBear(eng::Vec3(75, 0.9f, -65));  // east, the wall 10 past the shell
  Frames(1, kDt);
  t.SelectDirection();
  // The bear at x 75 would give +1; with the wall near, the centre at x 50 is chosen, so from 70
  // the shell goes -1.
  EXPECT_NEAR(t.direction.x, -1, 1e-3f) << "back toward the centre";
}

TEST_F(TurtleBossTest, AfterARevivalTheShellRestartsFromTheCentreAndMovesAgain) {
  TurtleBoss& t = Fight();
  PutBear(eng::Vec3(50, 0.9f, -45));
  Seconds(2.5f);
  HealthManager::instance->Death();
  HealthManager::instance->Revive();
  GameManager::instance->EndReviveScreen();
  EXPECT_NEAR(glm::length(t.transform().position() - kCentre), 0, 1e-3f);
  EXPECT_EQ(t.bounces, 0);
  PutBear(eng::Vec3(50, 0.9f, -65));  // standing on the centre: no way to it, none to the bear
  ASSERT_TRUE(RunUntil([&] { return !t.stun; }, 3));
  // Shell, bear and centre share one spot, so both possible headings have zero length, and
  // dividing by that length would give NaN. A unit direction must still come out.
  EXPECT_NEAR(glm::length(t.direction), 1, 1e-3f);
  EXPECT_FALSE(std::isnan(t.direction.x));
  const eng::Vec3 from = t.transform().position();
  Seconds(0.5f);
  EXPECT_GT(glm::length(t.transform().position() - from), 3) << "the shell moves again";
}

TEST_F(TurtleBossTest, ThreeHitsFlipItAndLeaveTheKeyOverTheCentre) {
  TurtleBoss& t = Fight();
  for (int i = 0; i < 3; ++i) {
    t.invulnerable = false;
    Hit(t);
    Seconds(1.1f);
  }
  EXPECT_EQ(t.health, 0);
  Seconds(3.2f);
  EXPECT_EQ(Path("Bosses/Turtle/Turtle Boss"), nullptr);
  EXPECT_TRUE(Path("Bosses/Turtle/Turtle Shell")->activeSelf());
  Key* key = nullptr;
  for (Key* k : rt->FindObjectsOfType<Key>()) key = k;
  ASSERT_NE(key, nullptr);
  EXPECT_NEAR(glm::length(key->transform().position() - (kCentre + eng::Vec3(0, 1, 0))), 0, 1e-3f);
}
