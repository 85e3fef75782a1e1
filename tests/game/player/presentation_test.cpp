// What the bear shows: the animation front-end's rules (self-loops, follow-ups, dead and frozen,
// "auto", the log line), the idle gestures, the lean, the dive slide laid along a slope, the head
// turning to look points, the model hidden from a camera inside it and the run dust; and that
// the player and game manager templates hold everything the player code reads.
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/level/bear_animation_events.h"
#include "game/level/player_look_point.h"
#include "game/level/water/water_controller.h"
#include "game/player/eyes_blink.h"
#include "game/player/player_sound_controller.h"
#include "tests/game/core/game_scene.h"
#include "tests/game/player/player_fixture.h"

#include <cmath>
#include <set>
#include <string>

using eng::Quat;
using eng::Vec3;
using twk::test::kStep;
using twk::test::LogCapture;
using twk::test::PlayerTest;

namespace {

// Spawns the real player template on simple boxes, drives it by stick, button or direct calls, and
// reads back what shows: state names, rotations, scale, particle rate, log lines. A test builds
// its ground, calls Player() to fill `player`, and lets Settle() bring the bear to rest before
// acting. The accessors below go through `player`, so they work only after Player() has succeeded.
// Time moves only through Step(), 0.02 s a frame, so waits are counted in steps. The template
// tests at the end load the real level instead and check the layout that these accessors index
// into.
class PresentationTest : public PlayerTest {
 protected:
  // The base set-up comes first because it starts the runtime that the health manager is created
  // in.
  void SetUp() override {
    PlayerTest::SetUp();
    hearts = rt->CreateObject("Hearts")->AddComponent<HealthManager>();
  }
  PlayerAnimController& Anim() { return *player->anim; }
  // The model is found by index, not by name: it has to stay the player's first child.
  eng::Animator& Animator() { return *player->object().child(0)->GetComponent<eng::Animator>(); }
  eng::Transform& Model() { return player->object().child(0)->transform(); }
  // Index 5 is the head; the template test further down pins the same index to the name "head".
  eng::Transform& Head() { return *Model().GetChild(5); }
  // The state shown or, during a cross-fade, the one fading in.
  std::string Shown() {
    // While a cross-fade runs, the current state is still the outgoing one, so the next state is
    // the one to compare.
    eng::Animator& a = Animator();
    return std::string(a.IsInTransition() ? a.GetNextStateInfo().name : a.currentStateName());
  }
  HealthManager* hearts = nullptr;
};

// The result is in degrees and has no sign, so turns of -40 and 40 both read as 40.
float AngleTo(const Quat& q, const Quat& expected) { return eng::Angle(q, expected); }

}  // namespace

// ---- the animation front-end ------------------------------------------------------------------

TEST_F(PresentationTest, PlaysToTheCurrentStateRestartOnlyWhenAskedAndSmoothOnesNever) {
  Ground();
  Player();
  Settle();
  Anim().PlayAnim("swim");
  // Ten steps move the clip well off zero. Without that head start a restart could not be told
  // from a clip that had just begun.
  Step(10);
  const float t = Animator().normalizedTime();
  ASSERT_GT(t, 0.1f);
  Anim().PlayAnim("swim");
  Anim().PlayAnimSmooth("swim", 0.2f);
  // A smooth play of the same state could also restart it by fading it into itself, so the absence
  // of a transition is checked as well as the clip time.
  EXPECT_FALSE(Animator().IsInTransition());
  EXPECT_GT(Animator().normalizedTime(), t - 1e-4f) << "neither restarts it";
  // The extra argument asks for the self-loop: the same name is accepted again and the clip time
  // goes back to exactly zero.
  Anim().PlayAnim("swim", true);
  EXPECT_EQ(Animator().normalizedTime(), 0.0f) << "a self-loop starts it again";
  EXPECT_EQ(Anim().GetState(), "swim");

  // A smooth play of no duration does nothing.
  Anim().PlayAnimSmooth("jump", 0);
  EXPECT_EQ(Anim().GetState(), "swim");
}

TEST_F(PresentationTest, AFollowUpFiresAfterItsTimeUnlessANewPlayComesFirst) {
  Ground();
  Player();
  Settle();
  Anim().PlayAnimWithTransition("damage", "auto", 0.4f, 0.2f, 0.2f);
  EXPECT_EQ(Anim().GetState(), "damage");
  // The follow-up is due after 0.4 s. Nineteen steps are 0.38 s, just short of it; the two steps
  // after the next check make 0.42 s.
  Step(19);
  EXPECT_EQ(Anim().GetState(), "damage");
  Step(2);
  EXPECT_EQ(Anim().GetState(), "idle") << "\"auto\" on the ground with the stick released";
  // The fade into idle may still be running here, which is why this goes through Shown() and not
  // the animator's current state.
  EXPECT_EQ(Shown(), "idle");

  // Each kind of new play cancels the follow-up.
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    Anim().PlayAnimWithTransition("damage", "falling", 0.4f, 0.2f, 0.2f);
    // Five steps are 0.1 s, so the follow-up is still pending when the new play arrives.
    Step(5);
    if (kind == 0) Anim().PlayAnim("attack");
    if (kind == 1) Anim().PlayAnimSmooth("attack", 0.1f);
    // This play brings a follow-up of its own, due after 2 s. That is beyond the 0.6 s waited
    // below, so "landing" cannot show up in the check.
    if (kind == 2) Anim().PlayAnimWithTransition("attack", "landing", 2.0f, 0, 0);
    // By now 0.7 s have passed since the damage began. A follow-up that had survived would have
    // fired at 0.4 s and left "falling" behind.
    Step(30);
    EXPECT_EQ(Anim().GetState(), "attack");
    // Back to a known state for the next round; after the last kind this also cancels the
    // "landing" that is still waiting.
    Anim().PlayAnim("idle");
  }
}

TEST_F(PresentationTest, AutoIsSwimInWaterRunOrIdleOnTheGroundAndFallingInTheAir) {
  Ground();
  Player();
  Settle();
  EXPECT_EQ(Anim().GuessBestAnimation(), "idle");
  // The stick is still released, so the answer changes through the animation speed alone.
  Anim().SetAnimSpeed(0.5f);
  EXPECT_EQ(Anim().GuessBestAnimation(), "run");
  EXPECT_EQ(Animator().GetFloat("speed"), 0.5f);
  // The bear still stands on the ground with a speed of 0.5, so "swim" here shows that the
  // swimming state outranks both "run" and "idle".
  player->ChangePlayerState(PlayerController::PlayerState::Swimming);
  EXPECT_EQ(Anim().GuessBestAnimation(), "swim");
  player->ChangePlayerState(PlayerController::PlayerState::Normal);
  player->SetPosition(Vec3(0, 10, 0));
  // The jump to y = 10 is a teleport; the ground check needs frames to find that nothing is
  // underfoot any more.
  Step(2);
  EXPECT_EQ(Anim().GuessBestAnimation(), "falling");
}

TEST_F(PresentationTest, FrozenPlaysNothingAndDeadOnlyTheDeath) {
  Ground();
  Player();
  Settle();
  // One row is a pair of flags, the state asked for, and whether the request is accepted. Being
  // frozen refuses even the death, while being dead lets the death through but refuses "auto".
  struct Case {
    bool frozen, dead;
    const char* state;
    bool plays;
  };
  const Case cases[] = {
      {true, false, "jump", false},   {true, false, "player_death", false}, {false, true, "jump", false},
      {false, true, "auto", false},   {false, true, "player_death", true},  {false, false, "jump", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " frozen " << c.frozen << " dead " << c.dead);
    // The three ways to play share the same gate, so each row is tried through all of them.
    for (int op = 0; op < 3; ++op) {
      // Both flags are cleared before "landing" is played, since a frozen or dead bear would
      // refuse this baseline too and keep the state of the previous round. No frame runs inside
      // the loop, so nothing else changes the flags or fires a follow-up.
      player->isFrozen = false;
      hearts->isPlayerDead = false;
      Anim().PlayAnim("landing");
      player->isFrozen = c.frozen;
      hearts->isPlayerDead = c.dead;
      if (op == 0) Anim().PlayAnim(c.state);
      if (op == 1) Anim().PlayAnimSmooth(c.state, 0.1f);
      if (op == 2) Anim().PlayAnimWithTransition(c.state, "idle", 0.1f, 0, 0);
      // A refused request leaves the baseline "landing" untouched.
      const std::string expected = c.plays ? c.state : "landing";
      EXPECT_EQ(Anim().GetState(), expected) << "op " << op;
    }
  }
  // A follow-up due while the bear is frozen is dropped.
  player->isFrozen = false;
  hearts->isPlayerDead = false;
  Anim().PlayAnimWithTransition("damage", "falling", 0.1f, 0, 0);
  player->isFrozen = true;
  // The follow-up falls due after 0.1 s, which is 5 of these 10 steps, while the bear is still
  // frozen.
  Step(10);
  player->isFrozen = false;
  EXPECT_EQ(Anim().GetState(), "damage");
}

TEST_F(PresentationTest, DebugLogNamesEveryAcceptedPlay) {
  Ground();
  Player();
  Settle();
  LogCapture log;
  Anim().PlayAnim("jump");
  EXPECT_FALSE(log.Contains("Play animation jump")) << "off unless asked";
  Anim().debugLog = true;
  Anim().PlayAnim("landing");
  // The second request names the state already playing and does not ask for a self-loop, so it is
  // refused.
  Anim().PlayAnim("landing");
  int landing = 0;
  // Each matching line adds one, so the sum tells a single log entry from two, which a plain
  // Contains() could not.
  for (const std::string& l : log.lines()) landing += l.find("Play animation landing at ") != std::string::npos;
  EXPECT_EQ(landing, 1) << "the refused repeat logs nothing";
  Anim().PlayAnimWithTransition("damage", "stomp", 0.1f, 0, 0);
  // Ten steps are 0.2 s, past the 0.1 s after which "stomp" follows.
  Step(10);
  EXPECT_TRUE(log.Contains("Play animation damage at "));
  EXPECT_TRUE(log.Contains("Play animation stomp at ")) << "the follow-up too";
}

// ---- per-frame presentation -------------------------------------------------------------------

TEST_F(PresentationTest, StandingStillPlaysAnIdleGestureThenIdleAndWaitsThreeToTenSeconds) {
  Ground();
  Player();
  Settle();
  // The wait is drawn as whole tenths from 30 to 99, which is why the upper bound is 9.9 and not
  // 10.
  EXPECT_GE(player->nextIdleAnim, 3.0f);
  EXPECT_LE(player->nextIdleAnim, 9.9f);
  std::set<std::string> gestures;
  for (int round = 0; round < 12; ++round) {
    // The drawn wait is replaced by 0.5 s and the clock is set to zero, so the gesture is due
    // after 0.5 / 0.02 = 25 frames and not after several seconds.
    player->nextIdleAnim = 0.5f;
    player->idleTime = 0;
    int frames = 0;
    // The cap of 40 frames ends the loop when no gesture comes; the check on the state name then
    // fails instead of the test hanging.
    while (Anim().GetState() == "idle" && frames < 40) {
      Step();
      ++frames;
    }
    // One frame of slack covers the rounding that builds up when 0.02 is added 25 times.
    EXPECT_NEAR(frames, 25, 1) << "once the still time passes 0.5 s";
    const std::string g = Anim().GetState();
    ASSERT_TRUE(g == "idle_anim_1" || g == "idle_anim_2") << g;
    gestures.insert(g);
    // Starting a gesture resets the still time and draws a new wait, so the next gesture is timed
    // from here.
    EXPECT_EQ(player->idleTime, 0.0f);
    EXPECT_GE(player->nextIdleAnim, 3.0f);
    EXPECT_LE(player->nextIdleAnim, 9.9f);
    const float tenths = player->nextIdleAnim * 10;
    EXPECT_NEAR(tenths, std::round(tenths), 1e-3f) << "a whole number of tenths";
    // The gesture lasts 1.9 s, or 95 steps. After 94 steps (1.88 s) it still shows; after two more
    // (1.92 s) the follow-up has brought idle back.
    Step(94);
    EXPECT_EQ(Anim().GetState(), g);
    Step(2);
    EXPECT_EQ(Anim().GetState(), "idle") << "back to idle 1.9 s later";
  }
  EXPECT_EQ(gestures.size(), 2u) << "both gestures come up";

  // Moving keeps the clock at zero.
  player->nextIdleAnim = 0.5f;
  Stick(0, 1);
  // Forty steps are 0.8 s, longer than the 0.5 s wait, so a clock that kept counting would have
  // started a gesture.
  Step(40);
  EXPECT_EQ(player->idleTime, 0.0f);
  EXPECT_EQ(Anim().GetState(), "run");
}

TEST_F(PresentationTest, OutOfPlayTheBearIdlesUnlessItRidesOrIsKnocked) {
  Ground();
  Player();
  Settle();
  // The stick is held forward, which would normally mean "run". An "idle" below therefore comes
  // from being out of play and not from a released stick.
  Stick(0, 1);
  Step(2);
  struct Case {
    bool vehicle, knocked;
    bool idles;
  };
  for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(testing::Message() << "vehicle " << c.vehicle << " knocked " << c.knocked);
    // From the second case on the bear is already out of play here. The front-end still accepts
    // the request, because only the frozen and dead flags make it refuse.
    Anim().PlayAnim("jump");
    player->isActive = false;
    player->inVehicle = c.vehicle;
    player->isKnocked = c.knocked;
    // One frame is enough for the per-frame code to replace "jump" with "idle", or to leave it
    // alone for a bear that rides or is knocked.
    Step(1);
    EXPECT_EQ(Anim().GetState(), c.idles ? "idle" : "jump");
  }
  player->inVehicle = player->isKnocked = false;
  player->isActive = true;
}

TEST_F(PresentationTest, RunDustFollowsTheSpeedOnTheGroundAndStopsInTheAir) {
  Ground();
  Player();
  Settle();
  eng::ParticleSystem* dust = player->runParticles->GetComponent<eng::ParticleSystem>();
  ASSERT_NE(dust, nullptr);
  EXPECT_EQ(dust->rateOverTime, 0.0f);
  // The stick eases in: after 1.6 s it is as good as fully pushed.
  for (float stick : {1.0f, 0.5f}) {
    Stick(0, stick);
    Step(80);
    // The rate is proportional to the movement: a length of 9 gives 15 particles a second, so half
    // a stick gives 4.5 / 9 * 15 = 7.5.
    EXPECT_NEAR(dust->rateOverTime, glm::length(player->dir) / 9 * 15, 1e-3f);
    // The line above follows the actual movement, this one the stick itself. The wider tolerance
    // allows for what the easing has not yet caught up.
    EXPECT_NEAR(dust->rateOverTime, stick * 15, 0.1f);
  }
  Press("Jump");
  // Press() already ran the step that consumes the jump; two more steps get the bear clear of the
  // ground.
  Step(2);
  EXPECT_EQ(dust->rateOverTime, 0.0f);
}

// ---- after-frame presentation -----------------------------------------------------------------

TEST_F(PresentationTest, TheModelLeansAgainstTheStickUnlessTheLeanIsLocked) {
  Ground();
  Player();
  Settle();
  // The lean is -15 degrees per unit of stick about the forward axis: 1 gives -15 degrees and -0.5
  // gives +7.5.
  for (float x : {1.0f, -0.5f}) {
    Stick(x, 0);
    Step(80);
    EXPECT_NEAR(TWKInput::moveInput().x, x, 1e-2f);
    // The expected angle uses the eased input, not x. The easing may be off by up to 0.01, which
    // is 0.15 degrees of lean and more than the 0.05 allowed here.
    EXPECT_LT(AngleTo(Model().localRotation(), eng::AngleAxis(TWKInput::moveInput().x * -15.0f, eng::kVec3Forward)),
              0.05f)
        << x;
  }
  // Locked: the animation's own rotation (none in "run") shows.
  Anim().LockLocalRotation(1);
  // The stick is still held at -0.5, so without the lock the model would go on showing the 7.5
  // degree lean.
  Step(3);
  EXPECT_LT(AngleTo(Model().localRotation(), eng::kQuatIdentity), 0.05f);
}

class DiveSlideTest : public PresentationTest {
 protected:
  // Ground tilted 20 degrees about x: it falls away toward +z.
  void Slope() { Box(Vec3(0, -0.5f, 0), Vec3(30, 1, 30), 0, "Untagged", false, eng::AngleAxis(20, eng::kVec3Right)); }
  // Runs one slide update by hand. No physics or ordinary update comes between the values a test
  // has just set and their use, and the frame time stays that of the last Step(), 0.02 s.
  void SlideNow() {
    player->isDiving = true;
    player->LateUpdate();
  }
};

TEST_F(DiveSlideTest, TheBodyLiesAlongTheSlopeAheadDownhillAndUphill) {
  Slope();
  struct Case {
    float yaw, pitch;
  };
  // Facing +z the bear looks down the slope and pitches by 20 degrees; turned by 180 it looks up
  // the slope, and 340 stands for -20.
  for (const Case c : {Case{0, 20}, Case{180, 340}}) {
    SCOPED_TRACE(c.yaw);
    Player(Vec3(0, 1.5f, 0), c.yaw);
    ASSERT_TRUE(Settle());
    player->lastLookDir = Vec3(0, 0, 1);
    // With no dash the direction is taken from the facing, laid along the ground in one go and not
    // eased.
    player->dashDirection = eng::Vec2(0.0f);
    SlideNow();
    const Vec3 d = player->lastLookDir;
    EXPECT_NEAR(glm::length(d), 1.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(glm::dot(d, player->groundNormal)), 0.0f, 1e-4f) << "along the ground";
    // The extra 90 degrees tip the upright model onto its belly: 20 + 90 = 110 downhill, and 340 +
    // 90 = 430, the same as 70, uphill.
    EXPECT_LT(AngleTo(Model().localRotation(), eng::Euler(c.pitch + 90, 0, 0)), 0.1f);
    const Vec3 p = Model().localPosition();
    // The height shifts with the slope so that the body keeps to the ground: tan 20 - 0.925 is
    // about -0.561 downhill, tan 340 - 0.925 about -1.289 uphill.
    EXPECT_NEAR(p.y, std::tan(c.pitch * eng::kDeg2Rad) - 0.925f, 1e-3f);
    EXPECT_NEAR(p.z, -1.0f, 1e-4f);
    // This bear is removed and a frame is run before the next case spawns another one at the same
    // spot.
    rt->Destroy(&player->object());
    Step();
  }
}

TEST_F(DiveSlideTest, WithADashTheBodyTurnsTowardItEightTimesTheFrameTime) {
  Slope();
  Player(Vec3(0, 1.5f, 0), 90);
  ASSERT_TRUE(Settle());
  // Dashing downhill while lying across the slope.
  player->dashDirection = eng::Vec2(0, 10);
  player->lastLookDir = Vec3(1, 0, 0);
  SlideNow();
  // The downhill direction along a 20 degree slope, about (0, -0.342, 0.940): the flat dash toward
  // +z laid onto the ground.
  const Vec3 w(0, -std::sin(20 * eng::kDeg2Rad), std::cos(20 * eng::kDeg2Rad));
  // One update covers 0.02 * 8 = 0.16 of the way, which takes (1, 0, 0) to about (0.84, -0.055,
  // 0.150). The result is not brought back to length 1, so the comparison is with the plain blend.
  const float k = kStep * 8;
  const Vec3 expected = Vec3(1, 0, 0) + (w - Vec3(1, 0, 0)) * k;
  EXPECT_NEAR(glm::distance(player->lastLookDir, expected), 0.0f, 1e-3f);
  // Each update leaves 0.84 of the gap. After 61 of them about 0.00002 of it remains, well inside
  // the tolerance.
  for (int i = 0; i < 60; ++i) SlideNow();
  EXPECT_NEAR(glm::distance(player->lastLookDir, w), 0.0f, 1e-3f);
  EXPECT_LT(AngleTo(Model().localRotation(), eng::Euler(110, 0, 0)), 0.2f);
}

TEST_F(DiveSlideTest, OnFlatGroundTheDashGivesWayToTheFacingAndNoDirectionOnlyLaysItDown) {
  Ground();
  Player(Vec3(0, 0.9f, 0), 0);
  Settle();
  // Flat ground: the wanted direction is the facing, whatever the dash.
  player->dashDirection = eng::Vec2(10, 0);
  // The direction starts out equal to the facing. If the sideways dash counted, this single update
  // would pull it 0.16 of the way toward +x.
  player->lastLookDir = Vec3(0, 0, 1);
  SlideNow();
  EXPECT_NEAR(glm::distance(player->lastLookDir, Vec3(0, 0, 1)), 0.0f, 1e-5f);
  EXPECT_LT(AngleTo(Model().localRotation(), eng::Euler(90, 0, 0)), 0.05f);
  EXPECT_NEAR(Model().localPosition().y, -0.925f, 1e-4f);

  // No dash and no direction yet: only the angle is set.
  player->dashDirection = eng::Vec2(0.0f);
  player->lastLookDir = Vec3(0.0f);
  // An arbitrary position that the slide would not produce, so finding it unchanged below shows
  // that this branch leaves the position alone.
  Model().setLocalPosition(Vec3(0.3f, 0.2f, 0.1f));
  SlideNow();
  EXPECT_EQ(player->lastLookDir, Vec3(0.0f));
  EXPECT_LT(AngleTo(Model().localRotation(), eng::Euler(90, 0, 0)), 0.05f);
  EXPECT_EQ(Model().localPosition(), Vec3(0.3f, 0.2f, 0.1f));
}

TEST_F(PresentationTest, TheHeadTurnsFullyWithinFiftyDegreesFadesOutAtAHundredAndStaysInRange) {
  Ground();
  Player();
  Settle();
  auto* point = rt->CreateObject("Look Point")->AddComponent<PlayerLookPoint>();
  player->headLookPoints.emplace_back(point);
  struct Case {
    float angle, distance, turned;
  };
  // Up to 50 degrees the head turns all the way. Beyond that the turn is scaled by (100 - angle) /
  // 50: at 75 degrees half of it, 37.5, and at 99 degrees 0.02 of it, 1.98. From 100 degrees on,
  // or with the point 4.6 away, the head stays straight.
  const Case cases[] = {
      {30, 3, 30}, {50, 3, 50}, {75, 3, 37.5f}, {99, 3, 0.99f * 2}, {120, 3, 0}, {-40, 3, 40}, {30, 4.6f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " degrees at " << c.distance);
    const Vec3 head = Head().position();
    // The bear was spawned with no yaw, so turning +z by the angle puts the point exactly that far
    // off its facing.
    point->transform().setPosition(head + eng::AngleAxis(c.angle, eng::kVec3Up) * Vec3(0, 0, c.distance));
    Step();
    EXPECT_NEAR(AngleTo(Head().rotation(), player->transform().rotation()), c.turned, 0.2f);
  }
  // An inactive point is not looked at; a later point wins over an earlier one.
  point->transform().setPosition(Head().position() + Vec3(0, 0, 3) + Vec3(1, 0, 0));
  // The point sits about 18 degrees to the right, in range and within the full turn, so a straight
  // head can only mean that it was skipped.
  point->object().SetActive(false);
  Step();
  EXPECT_LT(AngleTo(Head().rotation(), player->transform().rotation()), 0.2f);
  point->object().SetActive(true);
  auto* later = rt->CreateObject("Later Point")->AddComponent<PlayerLookPoint>();
  // The later point lies on the other side, at -20 degrees against about +18 for the first, so the
  // direction of the head tells which of them won.
  later->transform().setPosition(Head().position() + eng::AngleAxis(-20, eng::kVec3Up) * Vec3(0, 0, 3));
  player->headLookPoints.emplace_back(later);
  Step();
  EXPECT_LT(AngleTo(Head().rotation(), eng::AngleAxis(-20, eng::kVec3Up)), 0.2f);
}

TEST_F(PresentationTest, TheModelIsHiddenWhileTheCameraIsInsideTheBearButNotDuringTheBlink) {
  Ground();
  Player();
  Settle();
  eng::Object* camObj = rt->CreateObject("Main Camera");
  camObj->setTag("MainCamera");
  camObj->AddComponent<eng::Camera>();
  auto* manager = rt->CreateObject("Cameras")->AddComponent<CameraManager>();
  auto* free = rt->CreateObject("Player Camera")->AddComponent<CameraController>();
  free->player = &player->object();
  // The camera objects are wired up by hand: the manager has to know the player's camera
  // controller, and that controller has to know the bear.
  manager->playerCameraController = free;
  // Distances are measured from head height above the player's position. The switch lies between
  // 1.1, where the model is hidden, and 1.3, where it shows.
  const Vec3 head = player->transform().position() + Vec3(0, CameraController::kHeadHeight, 0);

  camObj->transform().setPosition(head + Vec3(0, 0, -1.3f));
  Step();
  EXPECT_EQ(Model().localScale(), Vec3(1.0f));
  camObj->transform().setPosition(head + Vec3(0, 0, -1.1f));
  Step();
  EXPECT_EQ(Model().localScale(), Vec3(0.0f));
  camObj->transform().setPosition(head + Vec3(0, 0, -3));
  Step();
  EXPECT_EQ(Model().localScale(), Vec3(1.0f));

  // The hurt blink owns the scale.
  player->isDamageTickingAnimation = true;
  // The camera is 3 away, where the model would normally be put back to full scale. The zero set
  // here has to survive the frame because the blink flag is up.
  Model().setLocalScale(Vec3(0.0f));
  Step();
  EXPECT_EQ(Model().localScale(), Vec3(0.0f));
  player->isDamageTickingAnimation = false;
}

TEST_F(PresentationTest, TheTinyBearJumpsWithAHigherVoice) {
  Ground();
  Player();
  Settle();
  GameManager::sfxVolume = 1;
  GameManager::instance->soundPrefab = "One Shot Sound";
  player->hasTinyBearCosmetic = true;
  Press("Jump");
  std::vector<float> pitches;
  // Matches by the start of the clip name, so whichever jump variation was picked is found.
  for (eng::AudioSource* s : rt->FindObjectsOfType<eng::AudioSource>(true))
    if (s->clip && s->clip->name.rfind("player/jump_", 0) == 0) pitches.push_back(s->pitch);
  ASSERT_EQ(pitches.size(), 1u);
  // The plain range of 0.9 to 1.1 becomes 1.35 to 1.65. The two do not overlap, so a missing
  // factor cannot pass by luck.
  EXPECT_GE(pitches[0], 0.9f * 1.5f - 1e-5f);
  EXPECT_LE(pitches[0], 1.1f * 1.5f + 1e-5f);
}

// ---- the templates ----------------------------------------------------------------------------

// The real "level_1" with the real templates.
class PlayerTemplateTest : public twk::test::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    // These input values are static and outlive a test, so a press or stick left over from an
    // earlier one has to be cleared before the level starts.
    TWKInput::lastJumpPress = TWKInput::lastAttackPress = -1.0f;
    TWKInput::_jump = TWKInput::_attack = TWKInput::_attackReleased = false;
    TWKInput::_moveInput = TWKInput::rawMoveInput = eng::Vec2(0.0f);
    eng::Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
    Start(true);
    rt->LoadSceneNow("level_1");
    // The first frames do work that the tests rely on, such as detaching the shadow.
    Frames(3, kDt);
  }
};

TEST_F(PlayerTemplateTest, Level1HoldsEverythingThePlayerCodeReads) {
  PlayerController* p = PlayerController::instance.get();
  ASSERT_NE(p, nullptr);
  eng::Object& root = p->object();
  EXPECT_TRUE(root.CompareTag("Player"));
  EXPECT_EQ(root.layer(), 14);

  // The model first, with its animator, events, hands and head.
  eng::Object* model = root.child(0);
  ASSERT_NE(model, nullptr);
  eng::Animator* animator = model->GetComponent<eng::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(p->anim->_animator.get(), animator);
  EXPECT_TRUE(animator->HasParameter("speed"));
  for (const char* s : {"idle", "idle_anim_1", "idle_anim_2", "run", "falling", "landing", "jump", "double_jump",
                        "long_jump", "jump_pad", "dive", "dive_flip", "stomp", "attack", "run_attack", "damage",
                        "grab_ledge", "climbing", "climbing_idle", "climb_jump", "climb_top", "swim", "swim_up",
                        "player_death", "player_drive", "player_drive_r", "player_plane", "player_plane_loop",
                        "enter_arcade"})
    EXPECT_TRUE(animator->HasState(s)) << s;
  ASSERT_GE(model->childCount(), 6);
  EXPECT_EQ(model->child(3)->name(), "Hand L");
  EXPECT_EQ(model->child(4)->name(), "Hand R");
  EXPECT_EQ(model->child(5)->name(), "head");
  auto* events = model->GetComponent<BearAnimationEvents>();
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->playerSoundController.get(), root.GetComponent<PlayerSoundController>());
  // Footsteps look for ground with their own layer mask, which has to agree with the one the
  // player stands on.
  EXPECT_EQ(events->groundLayers, p->GetGroundLayers());
  eng::Object* eyes = model->child(5)->Find("eyes");
  ASSERT_NE(eyes, nullptr);
  ASSERT_NE(eyes->GetComponent<EyesBlink>(), nullptr);
  ASSERT_NE(eyes->GetComponent<eng::ClipPlayer>(), nullptr);
  EXPECT_GT(eyes->GetComponent<eng::ClipPlayer>()->length(), 0.0f) << "the blink clip is there";

  // The other children by index and name; "Shadow" was detached on the first frame.
  EXPECT_EQ(root.child(3)->name(), "Underwater Effect");
  EXPECT_FALSE(root.child(3)->activeSelf());
  EXPECT_EQ(root.Find("Shadow"), nullptr);
  ASSERT_NE(p->shadow.get(), nullptr);
  EXPECT_EQ(p->shadow->parent(), nullptr);
  ASSERT_NE(p->attackTrigger.get(), nullptr);
  EXPECT_TRUE(p->attackTrigger->CompareTag("PlayerAttack"));
  EXPECT_NE(root.Find("Stomp Boost Particles"), nullptr);
  ASSERT_NE(p->runParticles.get(), nullptr);
  EXPECT_NE(p->runParticles->GetComponent<eng::ParticleSystem>(), nullptr);

  // Every sound clip is set and loads.
  const PlayerSoundController& sfx = *root.GetComponent<PlayerSoundController>();
  for (const auto* list : {&sfx.jump, &sfx.doubleJump, &sfx.longJump, &sfx.footstep, &sfx.footstepIce, &sfx.climb}) {
    ASSERT_FALSE(list->empty());
    for (const eng::AudioClipPtr& c : *list) EXPECT_NE(c, nullptr);
  }
  for (const eng::AudioClipPtr* c : {&sfx.attack, &sfx.dive, &sfx.ledgeGrab, &sfx.stompInit, &sfx.stompHit,
                                     &sfx.stompBoost, &sfx.woosh, &sfx.swim, &sfx.waterSplash, &sfx.damage, &sfx.knock,
                                     &sfx.death})
    EXPECT_NE(*c, nullptr);

  // The oxygen meter of the heads-up display.
  ASSERT_NE(p->oxygenIndicatorAnchor.get(), nullptr);
  EXPECT_EQ(&p->oxygenIndicatorAnchor->object(), Path("GameManager/Canvas/Player UI/Oxygen Anchor"));
  EXPECT_TRUE(p->oxygenIndicatorAnchor->HasParameter("active"));
  ASSERT_NE(p->oxygenIndicator.get(), nullptr);
  EXPECT_EQ(p->oxygenIndicator->fillAmount, 1.0f);
}

TEST_F(PlayerTemplateTest, TheBearStepsOnEachFootAndStrokesInItsClips) {
  PlayerController& p = *PlayerController::instance;
  eng::Animator& animator = *p.object().child(0)->GetComponent<eng::Animator>();
  BearAnimationEvents& events = *p.object().child(0)->GetComponent<BearAnimationEvents>();
  // A run cycle touches the ground with both feet: the footprint point moves from side to side.
  animator.Play("run");
  std::set<int> sides;
  for (int i = 0; i < 40; ++i) {
    // Zero marks "no step in this frame"; a footfall overwrites it.
    events.lastFootstepPos = Vec3(0.0f);
    Frames(1, kDt);
    // Taking the offset into the bear's own frame makes the sign of x the side of the foot,
    // whichever way the bear faces.
    const Vec3 local = glm::inverse(p.transform().rotation()) * (events.lastFootstepPos - p.transform().position());
    if (events.lastFootstepPos != Vec3(0.0f)) sides.insert(local.x > 0 ? 1 : -1);
  }
  EXPECT_EQ(sides, (std::set<int>{-1, 1}));

  // Out of play the player code leaves the machine to the test; the stick is held forward.
  p.isActive = false;
  GameManager::sfxVolume = 1;
  for (const char* axis : {"MoveX", "MoveY"}) {
    eng::InputEvent e;
    e.kind = eng::InputEvent::Kind::Axis;
    e.frame = rt->frameCount();
    e.name = axis;
    // The character at index 4 is the X or Y of the axis name, so MoveY gets 1 and MoveX gets 0.
    e.value = axis[4] == 'Y' ? 1.0f : 0.0f;
    rt->inputScript().Add(e);
  }
  Frames(60, kDt);
  // Swim and climb strokes are silent while the stick is released, so the eased input has to be up
  // before strokes are counted.
  ASSERT_GT(glm::dot(TWKInput::moveInput(), TWKInput::moveInput()), 0.1f);
  struct Case {
    const char* state;
    const char* clip;
    float seconds;
    int strokes;
  };
  for (const Case c : {Case{"swim", "player/swim", 2.0f, 2}, Case{"climbing", "player/climb_", 1.6f, 4}}) {
    SCOPED_TRACE(c.state);
    animator.Play(c.state);
    // A source can be found on several frames in a row; collecting instance ids counts it once.
    std::set<std::uint64_t> heard;
    for (int i = 0; i < static_cast<int>(c.seconds / kDt); ++i) {
      Frames(1, kDt);
      for (eng::AudioSource* s : rt->FindObjectsOfType<eng::AudioSource>(true))
        if (s->clip && s->clip->name.rfind(c.clip, 0) == 0) heard.insert(s->object().instanceId());
    }
    EXPECT_EQ(static_cast<int>(heard.size()), c.strokes);
  }
}

TEST_F(PlayerTemplateTest, TheOxygenMeterGrowsInWhileTheBearIsInWaterAndShrinksAwayAfter) {
  PlayerController& p = *PlayerController::instance;
  eng::Object* oxygen = Path("GameManager/Canvas/Player UI/Oxygen Anchor/Oxygen");
  ASSERT_NE(oxygen, nullptr);
  EXPECT_EQ(oxygen->transform().localScale().x, 0.0f) << "hidden out of water";
  std::vector<WaterController*> pools = rt->FindObjectsOfType<WaterController>();
  ASSERT_FALSE(pools.empty());
  // The pool is handed over directly, so the meter is tested without the bear having to swim.
  p.SetWaterObject(&pools[0]->object());
  Frames(20, kDt);
  EXPECT_EQ(oxygen->transform().localScale().x, 1.0f);
  EXPECT_EQ(p.oxygenIndicator->fillAmount, 1.0f) << "full on entry";
  p.SetWaterObject(nullptr);
  Frames(20, kDt);
  EXPECT_EQ(oxygen->transform().localScale().x, 0.0f);
}
