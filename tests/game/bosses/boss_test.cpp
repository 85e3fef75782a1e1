// The fight every boss shares: hidden until the start trigger, the intro until its cinematic
// ends, the "Boss" music, hits with their reaction, the faster music at the last point, the pause
// while the bear is dead and the resume after a revive, and no boss at all during a mission.
#include "boss_fixture.h"
#include "engine/core/reflect.h"
#include "engine/render/components.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/cosmetics/cut_music.h"
#include "game/progression/mission_manager.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

using twk::test::BossTest;

namespace {

// Records the hooks; its intro plays a 1 s shot and its fight runs a long routine that must not
// outlive the boss.
class ProbeBoss : public Boss {
 public:
  // Hook names in the order they ran; the tests compare the whole list, so an extra or missing
  // call fails too.
  std::vector<std::string> calls;
  bool longAttackFinished = false;
  void OnBossCinematicEnter() override {
    calls.push_back("enter");
    PlayCinematics(startCinematics);
  }
  void OnBossStart() override {
    calls.push_back("start");
    // Run as the boss's own routine, which is what lets the tests check that death stops it.
    StartRoutine(LongAttack());
  }
  void OnBossDamaged() override { calls.push_back("damaged"); }
  void OnBossDeath() override { calls.push_back("death"); }
  void OnBossPaused() override { calls.push_back("paused"); }
  void OnBossResumed() override { calls.push_back("resumed"); }
  eng::Routine LongAttack() {
    // Longer than the three hits of a quick fight, so the routine is still waiting when the boss
    // dies.
    co_await eng::WaitSeconds(5);
    longAttackFinished = true;
  }
};
// Registers the type so the scene text below can name it. The probe adds no fields; "bossName" and
// "startCinematics" come from DescribeBoss.
TWK_COMPONENT(ProbeBoss) { DescribeBoss(t); }

// The trigger sits at z = 12 - 6 = 6 and is 2 deep, so it spans z 5 to 7, clear of the bear's
// start at the origin. The model's scale of 2 is the size the boss must restore when it appears.
constexpr const char* kProbe =
    R"({"name": "Probe", "position": [0, 0, 12], "components": [
          {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
          {"type": "BoxCollider", "center": [0, 2, 0], "size": [4, 4, 4]},
          {"type": "ProbeBoss", "bossName": "boss_turtle",
           "startCinematics": [{"duration": 1, "cameraMode": 0}]}],
        "children": [
          {"name": "Model", "scale": [2, 2, 2], "components": [{"type": "Animator"}], "children": [
            {"name": "Body", "components": [{"type": "MeshFilter", "mesh": "cube"},
                                            {"type": "MeshRenderer", "materials": ["boss_turtle_shell"]}]}]},
          {"name": "Enable Trigger", "position": [0, 1, -6],
           "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 3, 2]}]}]})";

}  // namespace

class BossFrameworkTest : public BossTest {
 protected:
  // Must run before the other helpers, which use the probe pointer it sets.
  ProbeBoss& PlayProbe() {
    PlayScene(kProbe);
    probe = Path("Probe")->GetComponent<ProbeBoss>();
    return *probe;
  }
  // Walks in through the trigger and waits out the 1 s intro shot.
  void StartFight() {
    PutBear(eng::Vec3(0, 0.9f, 6));
    ASSERT_TRUE(RunUntil([&] { return probe->activated; }, 3)) << "the fight starts after the intro shot";
    // Cleared by hand so that the first hit of a test counts.
    probe->invulnerable = false;
  }
  // Calls the handler directly, so the bear's position and attack timing play no part.
  void Hit() { probe->OnTriggerEnter(AttackCollider()); }
  // Reads the material's colour, which is red during a hit reaction and white otherwise.
  eng::Color Flash() const {
    auto* r = Path("Probe/Model/Body")->GetComponent<eng::Renderer>();
    return r->sharedMaterial()->color();
  }
  bool TriggerIsTrigger() const { return Path("Probe/Enable Trigger")->GetComponent<eng::Collider>()->trigger(); }

  ProbeBoss* probe = nullptr;
};

TEST_F(BossFrameworkTest, ALevelPlayedForItsMissionHasNoBossAtAll) {
  // Set before the scene plays, because the boss is already gone by the time PlayScene returns.
  MissionManager::currentMission = 0;  // a mission of level 1
  PlayScene(kProbe);
  EXPECT_EQ(Path("Probe"), nullptr);
  EXPECT_EQ(Boss::GetCurrentBoss(), nullptr);
  EXPECT_FALSE(Boss::IsCurrentBossActive());
}

TEST_F(BossFrameworkTest, TheBossHidesUntilTheBearEntersItsTriggerAndFightsToTheBossMusicAfterTheIntro) {
  ProbeBoss& boss = PlayProbe();
  EXPECT_EQ(Boss::GetCurrentBoss(), &boss);
  // Taken from the model's scale before the model is shrunk to zero; the same 2 comes back once
  // the boss starts.
  EXPECT_FLOAT_EQ(boss.bossSize, 2);
  EXPECT_EQ(Path("Probe/Model")->transform().localScale(), eng::Vec3(0.0f)) << "hidden";
  EXPECT_FALSE(boss.anim->enabled());
  EXPECT_EQ(Flash(), eng::Color::White());
  EXPECT_TRUE(TrackPlaying("Scene 1"));

  PutBear(eng::Vec3(0, 0.9f, 6));
  // `started` turns true on entering the trigger, `activated` only after the intro. The limit of
  // 0.5 s is shorter than the 1 s shot, so the two states can be told apart.
  ASSERT_TRUE(RunUntil([&] { return boss.started; }, 0.5f));
  EXPECT_TRUE(boss.isInCinmeratic);
  EXPECT_FALSE(boss.activated);
  EXPECT_EQ(Path("Probe/Model")->transform().localScale(), eng::Vec3(2.0f));
  EXPECT_TRUE(boss.anim->enabled());
  EXPECT_FALSE(Path("Probe/Enable Trigger")->activeSelf());
  EXPECT_THAT(boss.calls, testing::ElementsAre("enter"));

  Seconds(0.5f);
  EXPECT_FALSE(boss.activated) << "the intro shot still runs";
  ASSERT_TRUE(RunUntil([&] { return boss.activated; }, 1));
  EXPECT_FALSE(boss.isInCinmeratic);
  EXPECT_THAT(boss.calls, testing::ElementsAre("enter", "start"));
  // Leaves time for the change of tracks, since a track counts as playing only with a volume above
  // zero.
  Seconds(0.5f);
  EXPECT_TRUE(TrackPlaying("Boss"));
  EXPECT_FALSE(TrackPlaying("Scene 1"));
  EXPECT_TRUE(Boss::IsCurrentBossActive());
}

TEST_F(BossFrameworkTest, TheStartTriggerIsSolidWhileTheBearIsDeadAndStartsTheFightAfterTheRevive) {
  ProbeBoss& boss = PlayProbe();
  HealthManager::instance->Death();
  EXPECT_FALSE(TriggerIsTrigger());
  PutBear(eng::Vec3(0, 0.9f, 6));
  // Gives physics a few steps in which a trigger would have reported the bear.
  Frames(3, kDt);
  EXPECT_FALSE(boss.started) << "a solid box starts nothing";
  HealthManager::instance->Revive();
  EXPECT_TRUE(TriggerIsTrigger());
  EXPECT_TRUE(boss.calls.empty()) << "before the fight pause and resume only toggle the trigger";
  GameManager::instance->EndReviveScreen();
  PutBear(eng::Vec3(0, 0.9f, 6));
  EXPECT_TRUE(RunUntil([&] { return boss.activated; }, 3));
}

TEST_F(BossFrameworkTest, HitsWithinTheReactionCountOnceAndTheLastPointPlaysFasterMusicExceptWhileDead) {
  ProbeBoss& boss = PlayProbe();
  StartFight();
  Hit();
  Seconds(0.5f);
  Hit();  // within the second of the first reaction
  // Health starts at 3, so 2 means that only the first of the two hits counted.
  EXPECT_EQ(boss.health, 2);
  EXPECT_EQ(Flash(), eng::Color(1, 0, 0, 1));
  // Now 1.1 s after the first hit, just past the one-second reaction.
  Seconds(0.6f);
  EXPECT_FALSE(boss.hitAnim);
  EXPECT_EQ(Flash(), eng::Color::White());
  // The reaction is over here, so only this flag can turn the next hit away.
  boss.invulnerable = true;
  Hit();
  EXPECT_EQ(boss.health, 2) << "invulnerable";
  boss.invulnerable = false;
  Hit();
  EXPECT_EQ(boss.health, 1);
  EXPECT_FLOAT_EQ(MusicPitch(), Boss::kLastPointPitch);
  // Two "damaged" entries for four hits: a refused hit does not reach the hook either.
  EXPECT_THAT(boss.calls, testing::ElementsAre("enter", "start", "damaged", "damaged"));

  HealthManager::instance->Death();
  EXPECT_TRUE(boss.paused);
  // Back to normal speed while the bear is dead; the revive has to bring the fast pitch back
  // because health is still 1.
  EXPECT_FLOAT_EQ(MusicPitch(), 1);
  HealthManager::instance->Revive();
  EXPECT_FALSE(boss.paused);
  EXPECT_FLOAT_EQ(MusicPitch(), Boss::kLastPointPitch);
  EXPECT_THAT(boss.calls, testing::ElementsAre("enter", "start", "damaged", "damaged", "paused", "resumed"));
}

TEST_F(BossFrameworkTest, ADeathDuringAHitReactionLeavesTheBossBeatableAfterTheRevive) {
  ProbeBoss& boss = PlayProbe();
  StartFight();
  Hit();
  Frames(2, kDt);
  ASSERT_TRUE(boss.hitAnim);
  ASSERT_EQ(Flash(), eng::Color(1, 0, 0, 1));
  HealthManager::instance->Death();  // stops the flash routine half way
  EXPECT_FALSE(boss.hitAnim);
  EXPECT_EQ(Flash(), eng::Color::White());
  HealthManager::instance->Revive();
  GameManager::instance->EndReviveScreen();
  // The flash routine was stopped before its own end, so the pause has to clear hitAnim. Left set,
  // it would make the boss ignore this hit and every later one.
  Hit();
  EXPECT_EQ(boss.health, 1) << "the next hit counts";
  Seconds(1.2f);
  Hit();
  EXPECT_EQ(boss.health, 0);
  EXPECT_FALSE(boss.activated);
}

TEST_F(BossFrameworkTest, TheThirdHitStopsEveryRoutineBeforeTheDeathAndNoLaterHitWrapsTheHealth) {
  ProbeBoss& boss = PlayProbe();
  StartFight();
  for (int i = 0; i < 3; ++i) {
    Hit();
    // Outlasts the one-second reaction, so each of the three hits counts.
    Seconds(1.1f);
  }
  EXPECT_EQ(boss.health, 0);
  EXPECT_FALSE(boss.activated);
  EXPECT_EQ(boss.calls.back(), "death");
  EXPECT_FLOAT_EQ(MusicPitch(), 1);
  // Skips the trigger handler and its checks, so DamageBoss itself must leave a health of 0 alone.
  boss.DamageBoss();
  EXPECT_EQ(boss.health, 0);
  // With the 3.3 s of the hits this makes 6.3 s since the fight began, past the 5 s the attack
  // waits. A routine still alive would have set the flag.
  Seconds(3);
  EXPECT_FALSE(boss.longAttackFinished) << "the attack under way never finishes after the death";
  EXPECT_EQ(Flash(), eng::Color::White());
}

TEST_F(BossFrameworkTest, TheKnockbackThrowsTheBearFlatAwayFromTheBossWithALift) {
  ProbeBoss& boss = PlayProbe();
  PutBear(eng::Vec3(3, 0.9f, 8));  // south-east of the boss at (0, 0, 12)
  Frames(1, kDt);
  boss.KnockbackPlayer(20);
  // The bear is (3, -4) from the boss in x and z, a distance of 5, so s = 20 / 5 = 4 and the throw
  // is (12, -16). The y of dashDirection holds world z; height goes through yVelocity.
  const float s = 20 / std::sqrt(3.0f * 3.0f + 4.0f * 4.0f);
  EXPECT_NEAR(Bear().dashDirection.x, 3 * s, 1e-3f);
  EXPECT_NEAR(Bear().dashDirection.y, -4 * s, 1e-3f);
  EXPECT_NEAR(Bear().yVelocity, 16, 1e-3f);
}

TEST_F(BossFrameworkTest, AWornMusicCutKeepsTheBossTrackAndTheDefaultTrackAfterItSilent) {
  ProbeBoss& boss = PlayProbe();
  // Set before the fight starts, so the boss track meets the cut from its first moment.
  CutMusic::shouldCut = true;
  StartFight();
  Seconds(0.5f);
  EXPECT_FALSE(TrackPlaying("Boss"));
  for (int i = 0; i < 3; ++i) {
    Hit();
    Seconds(1.1f);
  }
  ASSERT_EQ(boss.health, 0);
  MusicManager::Instance()->PlayDefault();  // what every boss does at its end
  Seconds(0.5f);
  EXPECT_FALSE(TrackPlaying("Scene 1"));
  // A static outlives the test, so it is put back for the tests that follow in the same process.
  CutMusic::shouldCut = false;
}
