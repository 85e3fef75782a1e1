// The finale's characters animated by their shipped controllers: every state the code plays and
// every parameter it sets exists, and the companion, the purple bear and the bee queen move
// through the states their actions and stages call for.
#include "engine/anim/animator.h"
#include "game/hive/purple_bear_boss.h"
#include "tests/game/hive/finale_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace twk::test {
namespace {

class HiveAnimationTest : public FinaleSceneTest {
 protected:
  static constexpr const char* kCompanionAnimator = R"({"type": "Animator", "controller": "companion_hive"})";

  // The companion animated, and the purple bear with its model (rest pose as in the hive) on the
  // shipped controller, a bare queen animator beside them.
  void AnimatedScene() {
    FinaleScene(R"({"name": "Corners", "position": [0, 1.2, 0], "children": [
        {"name": "C1", "position": [16, 0, 0]}, {"name": "C2", "position": [0, 0, 16]}]},
      {"name": "Boss", "position": [0, 1.2, 16], "layer": 15, "components": [
        {"type": "CapsuleCollider", "radius": 0.9, "height": 2.4},
        {"type": "CharacterMotor", "stableGroundLayers": 1, "collidableLayers": 1},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "PurpleBearBoss", "motor": "Boss#CharacterMotor", "corners": "Corners", "body": "Boss/Model/Body"}],
       "children": [{"name": "Model", "position": [0, -1.2, 0], "components": [{"type": "Animator", "controller": "purple_bear"}],
         "children": [{"name": "Body", "position": [0, 1.1, 0]}, {"name": "Head", "position": [0, 2.5, 0.1]},
                      {"name": "Arm L", "position": [-1, 1.3, 0.2]}, {"name": "Arm R", "position": [1, 1.3, 0.2]}]}]},
      {"name": "Queen", "components": [{"type": "Animator", "controller": "bee_queen"}],
       "children": [{"name": "Wing L"}, {"name": "Wing R"}]})",
                50, "[0, 0.66, 0]", kCompanionAnimator);
    Play("hive");
    Companion().Activate();
    Steps(5);
  }
  eng::Animator& CompanionAnim() { return *Get<eng::Animator>("Vureze/vureze"); }
  eng::Animator& BossAnim() { return *Get<eng::Animator>("Boss/Model"); }
  eng::Animator& QueenAnim() { return *Get<eng::Animator>("Queen"); }
  PurpleBearBoss& Boss() { return *PurpleBearBoss::Instance(); }
  void Press(const char* button) {
    QueueButton(button, true);
    Steps(1);
    QueueButton(button, false);
    Steps(1);
  }
};

TEST_F(HiveAnimationTest, TheShippedControllersHoldEveryStateAndParameterTheCodeUses) {
  AnimatedScene();
  struct Case {
    eng::Animator* animator;
    std::vector<std::string> states, parameters;
  };
  const Case cases[] = {
      {&CompanionAnim(),
       {PlayableVureze::kAttackState, PlayableVureze::kDashState},
       {PlayableVureze::AttackAnimProperty, PlayableVureze::DashAnimProperty, PlayableVureze::SpeedAnimProperty,
        PlayableVureze::GroundedAnimProperty}},
      {&BossAnim(),
       {"Bounce", "Dodge", "Attack", "Fly"},
       {PurpleBearBoss::JumpingAnimProperty, PurpleBearBoss::WalkingAnimProperty, PurpleBearBoss::DamageAnimProperty,
        PurpleBearBoss::FlyingAnimProperty, PurpleBearBoss::ThrowAnimProperty, PurpleBearBoss::GroundedAnimProperty}},
      {&QueenAnim(), {}, {"charge"}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.animator->controllerData(), nullptr) << c.animator->controller << " did not load";
    SCOPED_TRACE(c.animator->controller);
    for (const std::string& s : c.states) EXPECT_TRUE(c.animator->HasState(s)) << s;
    for (const std::string& p : c.parameters) EXPECT_TRUE(c.animator->HasParameter(p)) << p;
  }
}

TEST_F(HiveAnimationTest, TheCompanionRunsAttacksAndDashesAndSettlesBackToIdle) {
  AnimatedScene();
  EXPECT_EQ(CompanionAnim().currentStateName(), "Idle");
  QueueAxis("MoveY", 1);
  Steps(15);
  EXPECT_EQ(CompanionAnim().currentStateName(), "Run");
  Press("Jump");
  EXPECT_EQ(CompanionAnim().GetNextStateInfo().name, "Dash") << "cross-fading into the lunge";
  QueueAxis("MoveY", 0);
  Steps(50);  // the dash's half second and its way back
  EXPECT_EQ(CompanionAnim().currentStateName(), "Idle");
  Press("Attack");
  EXPECT_EQ(CompanionAnim().currentStateName(), "Attack");
  Steps(40);
  EXPECT_EQ(CompanionAnim().currentStateName(), "Idle") << "the spin ends and falls back";
}

TEST_F(HiveAnimationTest, ThePurpleBearsStagesAndReactionsPickItsStates) {
  AnimatedScene();
  Boss().Activate();
  Seconds(0.3f);
  EXPECT_EQ(BossAnim().currentStateName(), "Jump") << "in its first leap";
  Boss().StopAllRoutines();
  Boss().SetWalking();
  Seconds(0.5f);
  EXPECT_EQ(BossAnim().currentStateName(), "Walk");
  Boss().transform().setPosition({10, 1.2f, 0});
  Companion().transform().setPosition({7, 0.66f, 0});
  Boss().HitByPlayerAttack();
  Frames(1, kDt);
  EXPECT_EQ(BossAnim().currentStateName(), "Dodge");
  Seconds(1);
  EXPECT_EQ(BossAnim().currentStateName(), "Walk") << "back to its stride";
  Boss().Damage();
  Frames(2, kDt);
  EXPECT_TRUE(BossAnim().currentStateName() == "Damage" || BossAnim().GetNextStateInfo().name == "Damage");
  Seconds(1);
  EXPECT_EQ(BossAnim().currentStateName(), "Walk");
}

TEST_F(HiveAnimationTest, TheQueenDivesWhileChargingAndHoversOtherwise) {
  AnimatedScene();
  EXPECT_EQ(QueenAnim().currentStateName(), "Hover");
  QueenAnim().SetBool("charge", true);
  Seconds(0.3f);
  EXPECT_EQ(QueenAnim().currentStateName(), "Charge");
  EXPECT_NEAR(Path("Queen")->transform().localEulerAngles().x, 28, 1) << "head first";
  QueenAnim().SetBool("charge", false);
  Seconds(0.5f);
  EXPECT_EQ(QueenAnim().currentStateName(), "Hover");
}

}  // namespace
}  // namespace twk::test
