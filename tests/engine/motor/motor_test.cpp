/*
 * Runs a CharacterMotor in a live physics world and checks where the character ends up, when it
 * reads as grounded and which callbacks ran. A test builds blocks or movers, places a Walker and
 * sets its wish, jump or rotation. It then advances frames of 0.02 s, in which the motor calls
 * back into the Walker for rotation and velocity. The Walker keeps its vertical speed between
 * steps and counts landings and leaves from the motor's grounding status. Expected heights rest on
 * a capsule 2 high that settles with a gap of 0.01, so its centre stands 1.01 above the floor.
 */
#include "engine/core/runtime.h"
#include "engine/motor/motor.h"
#include "engine/physics/physics.h"
#include "support/fixture.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace eng;

namespace {

// A walker: wanted velocity `wish`, gravity along the character's down, jumps on request.
class Walker : public Component, public MotorController {
 public:
  // Must be set before the first step: the callbacks use it without a null check.
  CharacterMotor* motor = nullptr;
  Vec3 wish{0.0f};
  float gravity = 25;
  // Signed speed along the character's own up, carried from step to step. The rest of the velocity
  // is taken afresh from `wish`.
  float yVelocity = 0;
  bool jump = false;
  // When false, a jump sets the upward speed but leaves ground snapping on.
  bool unground = true;
  bool haveRotation = false;
  Quat rotation{1, 0, 0, 0};
  // Takes precedence over `rotation` when set.
  std::function<void(Quat&)> rotate;  // optional
  std::vector<std::string> calls;
  bool record = false;
  int landings = 0, leaves = 0;

  void BeforeCharacterUpdate(float) override { Log("before"); }
  // Compares this step's grounding with the previous one, so a landing or a leave is counted once,
  // at the change. A character created in the air counts its first touch as a landing.
  void PostGroundingUpdate(float) override {
    Log("post");
    const bool now = motor->groundingStatus().isStableOnGround, was = motor->lastGroundingStatus().isStableOnGround;
    if (now && !was) ++landings;
    if (!now && was) ++leaves;
  }
  // With neither `rotate` nor `haveRotation` set, q stays as the motor passed it in.
  void UpdateRotation(Quat& q, float) override {
    Log("rotation");
    if (rotate) rotate(q);
    else if (haveRotation) q = rotation;
  }
  // Overwrites v completely, so nothing the motor had in it, such as speed gained from a platform,
  // survives into the next move.
  void UpdateVelocity(Vec3& v, float dt) override {
    Log("velocity");
    const Vec3 up = motor->characterUp();
    // The jump comes after this reset, so it starts at exactly 10 from the ground or in the air.
    // In the air, gravity takes 25 * 0.02 = 0.5 off per step.
    if (motor->IsStableOnGround()) yVelocity = 0;
    else yVelocity -= gravity * dt;
    if (jump) {
      jump = false;
      yVelocity = 10;
      if (unground) motor->ForceUnground(0.1f);
    }
    v = wish + up * yVelocity;
  }
  void AfterCharacterUpdate(float) override { Log("after"); }
  void OnGroundHit(Collider&, const Vec3&, const Vec3&, HitStabilityReport&) override { Log("ground"); }
  bool IsColliderValidForCollisions(Collider& c) override { return ignored != &c; }
  Collider* ignored = nullptr;

 private:
  void Log(const char* s) {
    if (record) calls.push_back(s);
  }
};

// Moves a PhysicsMover at constant rates; it stands still until a test sets a rate.
struct Lift : Component, MoverController {
  Vec3 step{0.0f};       // units/s
  float yawSpeed = 0;    // degrees/s
  void UpdateMovement(Vec3& p, Quat& q, float dt) override {
    p += step * dt;
    // Multiplying on the left turns the mover about the world's up, whatever its present tilt.
    q = AngleAxis(yawSpeed * dt, kVec3Up) * q;
  }
};

class MotorTest : public twk::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start(true);
  }
  // `size` is the full extent, so the 1-thick ground centred at y = -0.5 has its top at 0. The
  // object stays inactive during setup, so the collider goes live with its final pose, size and
  // trigger flag.
  Object* Block(const Vec3& center, const Vec3& size, const Quat& rot = kQuatIdentity, bool trigger = false) {
    Object* o = rt->CreateObject("block");
    o->SetActive(false);
    o->transform().SetPositionAndRotation(center, rot);
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    o->SetActive(true);
    return o;
  }
  Object* Ground() { return Block(Vec3(0, -0.5f, 0), Vec3(60, 1, 60)); }
  // `pos` is the capsule's centre. Motor and walker are linked both ways before activation, so the
  // first callback already finds its motor.
  Walker* Character(const Vec3& pos, const Quat& rot = kQuatIdentity) {
    Object* o = rt->CreateObject("character");
    o->SetActive(false);
    o->transform().SetPositionAndRotation(pos, rot);
    o->AddComponent<CapsuleCollider>();  // radius 0.5, height 2
    auto* m = o->AddComponent<CharacterMotor>();
    auto* w = o->AddComponent<Walker>();
    w->motor = m;
    m->setController(w);
    o->SetActive(true);
    return w;
  }
  // Block returns an active object, so it is switched off again while the body, mover and
  // controller are added. `lift` is an out parameter through which the test steers the mover
  // later.
  Object* Mover(const Vec3& pos, const Vec3& size, Lift*& lift) {
    Object* o = Block(pos, size);
    o->SetActive(false);
    o->AddComponent<Rigidbody>()->isKinematic = true;
    auto* m = o->AddComponent<PhysicsMover>();
    lift = o->AddComponent<Lift>();
    m->setController(lift);
    o->SetActive(true);
    return o;
  }
  // 50 steps make one second.
  void Steps(int n) { Frames(n, 0.02f); }
  static Vec3 Pos(Walker* w) { return w->transform().position(); }
};

TEST_F(MotorTest, StandsAndWalksOnFlatGround) {
  Ground();
  Walker* w = Character(Vec3(0, 1.5f, 0));
  Steps(30);
  EXPECT_TRUE(w->motor->IsStableOnGround());
  EXPECT_NEAR(Pos(w).y, 1.01f, 0.005f);
  EXPECT_NEAR(w->motor->groundingStatus().groundNormal.y, 1.0f, 1e-3f);
  w->wish = Vec3(5, 0, 0);
  Steps(50);
  // 50 steps of 0.02 s at 5 units/s make 5 units.
  EXPECT_NEAR(Pos(w).x, 5.0f, 0.05f);
  EXPECT_NEAR(Pos(w).y, 1.01f, 0.005f);
  EXPECT_EQ(w->leaves, 0);
  EXPECT_NEAR(w->motor->velocity().x, 5.0f, 1e-3f);
}

TEST_F(MotorTest, UpAndDownATwentyDegreeSlope) {
  Ground();
  // A ramp rising toward +x from x = 2.
  const float a = 20 * kDeg2Rad;
  // The top face lies 0.5 / cos(a) straight above the centre, so lowering the centre by that much
  // makes the top plane start at floor height at x = 2. At mid-ramp it is 5 * sin(20 degrees) =
  // 1.71 high.
  Block(Vec3(2 + 5 * std::cos(a), 5 * std::sin(a) - 0.5f / std::cos(a) + 0.0f, 0), Vec3(10, 1, 6), Euler(0, 0, 20));
  Walker* w = Character(Vec3(0, 1.05f, 0));
  Steps(10);
  w->wish = Vec3(4, 0, 0);
  int airSteps = 0;
  // 100 steps at 4 units/s cover 8 units, which ends the walk on the ramp, short of its upper end.
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    airSteps += !w->motor->IsStableOnGround();
  }
  EXPECT_EQ(airSteps, 0);
  EXPECT_GT(Pos(w).y, 2.0f);  // climbed
  EXPECT_NEAR(w->motor->groundingStatus().groundNormal.x, -std::sin(a), 0.01f);
  // Speed along the slope is the wanted horizontal speed.
  EXPECT_NEAR(glm::length(w->motor->velocity()), 4.0f, 0.05f);
  const float top = Pos(w).y;
  w->wish = Vec3(-4, 0, 0);
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    airSteps += !w->motor->IsStableOnGround();
  }
  // The count was not reset after the climb, so this covers both directions.
  EXPECT_EQ(airSteps, 0);  // snapped all the way down
  EXPECT_LT(Pos(w).y, top - 1.0f);
}

TEST_F(MotorTest, TooSteepASlopeIsAWall) {
  Ground();
  Block(Vec3(4, 1, 0), Vec3(4, 6, 6), Euler(0, 0, -20));  // the face toward -x is 70 degrees from up
  Walker* w = Character(Vec3(0, 1.05f, 0));
  w->wish = Vec3(4, 0, 0);
  Steps(100);
  EXPECT_TRUE(w->motor->IsStableOnGround());
  EXPECT_LT(Pos(w).y, 1.1f);  // never climbed it
  // Dropped onto the steep face, it is not stable there and slides off.
  w->wish = Vec3(0);
  // The centre of the capsule's lower sphere starts about 0.55 from the steep face. With radius
  // 0.5 it begins just clear and falls onto it.
  w->motor->SetPosition(Vec3(2.2f, 4.0f, 0));
  Steps(5);
  EXPECT_FALSE(w->motor->IsStableOnGround());
  Steps(100);
  EXPECT_LT(Pos(w).y, 1.1f);
}

TEST_F(MotorTest, ClimbsStepsUpToStepHeight) {
  // The two heights lie on either side of the motor's limit: 0.3 is climbed, 0.5 acts as a wall.
  for (float h : {0.3f, 0.5f}) {
    SCOPED_TRACE(h);
    Object* g = Ground();
    Object* step = Block(Vec3(4, h * 0.5f, 0), Vec3(4, h, 6));
    Walker* w = Character(Vec3(0, 1.05f, 0));
    w->wish = Vec3(3, 0, 0);
    int air = 0;
    for (int i = 0; i < 60; ++i) {
      Steps(1);
      air += !w->motor->IsStableOnGround();
    }
    if (h < 0.4f) {
      EXPECT_GT(Pos(w).x, 3.0f);
      EXPECT_NEAR(Pos(w).y, 1.01f + h, 0.02f);
      EXPECT_EQ(air, 0);
    } else {
      // The step's near face is at x = 2, and the capsule's radius keeps its centre 0.5 short of
      // it.
      EXPECT_NEAR(Pos(w).x, 1.5f, 0.05f);
      EXPECT_NEAR(Pos(w).y, 1.01f, 0.01f);
    }
    // Clears the scene, since the next pass builds at the same places.
    rt->DestroyImmediate(&w->object());
    rt->DestroyImmediate(step);
    rt->DestroyImmediate(g);
  }
}

TEST_F(MotorTest, LowCeilingBlocksWalkingAndJumping) {
  Ground();
  Block(Vec3(5, 1.5f + 0.5f, 0), Vec3(4, 1, 6));  // underside at 1.5: lower than the capsule
  Block(Vec3(-5, 3.0f + 0.5f, 0), Vec3(4, 1, 6));  // underside at 3
  Walker* w = Character(Vec3(0, 1.05f, 0));
  w->wish = Vec3(3, 0, 0);
  Steps(60);
  // Unblocked, 60 steps at 3 units/s would reach x = 3.6, past the block's near face at 3.
  EXPECT_LT(Pos(w).x, 3.0f + 0.01f);
  EXPECT_NEAR(Pos(w).y, 1.01f, 0.01f);
  // Jump under the high one: the head stops at it.
  w->wish = Vec3(0);
  w->motor->SetPosition(Vec3(-5, 1.02f, 0));
  Steps(5);
  w->jump = true;
  float top = 0;
  // The walker is not told about the ceiling: yVelocity keeps falling by 0.5 a step from 10, so
  // the head stays up there for about 0.4 s before it drops. The 40 steps (0.8 s) leave time to
  // land again.
  for (int i = 0; i < 40; ++i) {
    Steps(1);
    top = std::max(top, Pos(w).y);
  }
  // A free jump would rise 10 * 10 / (2 * 25) = 2 units, to about 3. The ceiling at 3 holds the
  // centre, 1 below the head, just under 2.
  EXPECT_LT(top, 2.0f);
  EXPECT_GT(top, 1.9f);
  EXPECT_TRUE(w->motor->IsStableOnGround());
}

TEST_F(MotorTest, SlidesAlongWalls) {
  Ground();
  Block(Vec3(0, 2, 1.5f), Vec3(40, 4, 1));  // a wall whose face is at z = 1
  Walker* w = Character(Vec3(0, 1.05f, 0));
  w->wish = Vec3(3, 0, 3);
  Steps(50);
  // Wall face at 1, less the radius 0.5 and the gap 0.01.
  EXPECT_NEAR(Pos(w).z, 0.49f, 0.02f);
  EXPECT_GT(Pos(w).x, 2.5f);
  // The walker still asks for 3 along z; the motor's velocity has that blocked part removed.
  EXPECT_NEAR(w->motor->velocity().z, 0.0f, 1e-3f);
  // Into a corner: stops without jitter.
  Block(Vec3(6.5f, 2, 0), Vec3(1, 4, 4));
  Steps(100);
  // Sampled after settling, with the walker still pushing into both walls, so a back-and-forth
  // correction would show as movement.
  const Vec3 p = Pos(w);
  Steps(20);
  EXPECT_LT(glm::length(Pos(w) - p), 1e-4f);
}

TEST_F(MotorTest, CarriedByMovers) {
  Ground();
  Lift* lift = nullptr;
  Object* plat = Mover(Vec3(0, 2, 0), Vec3(4, 0.5f, 4), lift);
  Walker* w = Character(Vec3(0, 3.3f, 0));
  Steps(10);
  ASSERT_TRUE(w->motor->IsStableOnGround());
  EXPECT_EQ(w->motor->attachedMover(), plat->GetComponent<PhysicsMover>());
  // About 0.25 (half the platform) + 1.01 = 1.26. Later checks compare against this offset, so
  // they hold wherever the platform goes.
  const float gap = Pos(w).y - plat->transform().position().y;
  // Rising.
  lift->step = Vec3(0, 2, 0);
  Steps(50);
  EXPECT_NEAR(plat->transform().position().y, 4.0f, 1e-3f);
  EXPECT_NEAR(Pos(w).y - plat->transform().position().y, gap, 0.01f);
  EXPECT_TRUE(w->motor->IsStableOnGround());
  // Sideways.
  lift->step = Vec3(3, 0, 0);
  Steps(50);
  // `wish` is zero, so all of this travel comes from the platform.
  EXPECT_NEAR(Pos(w).x, 3.0f, 0.02f);
  EXPECT_NEAR(Pos(w).y - plat->transform().position().y, gap, 0.01f);
  // Turning about its pivot: a rider off-centre goes round with it and turns too.
  lift->step = Vec3(0);
  w->motor->SetPosition(plat->transform().position() + Vec3(1.5f, gap, 0));
  Steps(5);
  lift->yawSpeed = 90;
  // One second at 90 degrees/s. A quarter turn about up takes the offset (1.5, 0, 0) to (0, 0,
  // -1.5).
  Steps(50);
  const Vec3 rel = Pos(w) - plat->transform().position();
  EXPECT_NEAR(rel.x, 0.0f, 0.05f);
  EXPECT_NEAR(rel.z, -1.5f, 0.05f);
  EXPECT_NEAR(Yaw(w->transform().forward()), 90.0f, 1.0f);
  // Stepping off: no momentum is added.
  lift->yawSpeed = 0;
  lift->step = Vec3(5, 0, 0);
  Steps(5);
  w->jump = true;
  // Lets the jump clear the platform before x is sampled.
  Steps(3);
  const float x0 = Pos(w).x;
  Steps(10);
  // Keeping the platform's 5 units/s would have carried it 1 unit in these 10 steps.
  EXPECT_NEAR(Pos(w).x, x0, 1e-3f);
}

TEST_F(MotorTest, MoversPushCharactersAside) {
  Ground();
  Lift* lift = nullptr;
  Object* wall = Mover(Vec3(-3, 1.5f, 0), Vec3(1, 3, 4), lift);
  Walker* w = Character(Vec3(0, 1.05f, 0));
  Steps(5);
  lift->step = Vec3(2, 0, 0);
  Steps(100);
  EXPECT_NEAR(wall->transform().position().x, 1.0f, 1e-3f);
  // The wall's front face ends at 1 + 0.5 = 1.5, and the capsule's centre must be a radius beyond
  // it, less a small tolerance.
  EXPECT_GT(Pos(w).x, 1.5f + 0.49f);
}

TEST_F(MotorTest, CallbackOrderAndGroundingTransitions) {
  Ground();
  Walker* w = Character(Vec3(0, 1.5f, 0));
  w->record = true;
  Steps(1);
  // Still in the air, so there is no "ground" entry. ElementsAre checks order and count exactly.
  EXPECT_THAT(w->calls, ::testing::ElementsAre("before", "post", "rotation", "velocity", "after"));
  w->calls.clear();
  Steps(30);
  EXPECT_EQ(w->landings, 1);
  w->calls.clear();
  Steps(1);
  // The ground hit arrives before "post", so PostGroundingUpdate already sees this step's result.
  EXPECT_THAT(w->calls, ::testing::ElementsAre("before", "ground", "post", "rotation", "velocity", "after"));
  EXPECT_TRUE(w->motor->lastGroundingStatus().isStableOnGround);
  // Jump: the 0.1 s un-grounding lets it leave; it reads ungrounded for 5 steps.
  w->jump = true;
  // Grounding is settled before UpdateVelocity takes the jump, so the un-grounding shows from the
  // next step on. This step is therefore left out of the count.
  Steps(1);
  int ungrounded = 0;
  for (int i = 0; i < 5; ++i) {
    Steps(1);
    ungrounded += !w->motor->IsStableOnGround() && !w->motor->groundingStatus().foundAnyGround;
  }
  EXPECT_EQ(ungrounded, 5);
  EXPECT_GT(Pos(w).y, 1.5f);
  EXPECT_EQ(w->leaves, 1);
  // 1.2 s, longer than the 2 * 10 / 25 = 0.8 s flight.
  Steps(60);
  EXPECT_EQ(w->landings, 2);
  // Without the un-grounding, snapping holds it down.
  w->unground = false;
  w->jump = true;
  // The walker asks for 10 upward once, but the next grounded step sets yVelocity back to 0.
  Steps(10);
  EXPECT_NEAR(Pos(w).y, 1.01f, 0.01f);
}

TEST_F(MotorTest, NoJitterAtEdges) {
  Block(Vec3(0, -0.5f, 0), Vec3(4, 1, 4));  // top at 0, edge at x = 2
  // 0.2 past the edge is less than the radius 0.5, so the rounded bottom still rests on the block.
  Walker* w = Character(Vec3(2.2f, 1.05f, 0));  // axis past the edge, still on it
  Steps(20);
  ASSERT_TRUE(w->motor->IsStableOnGround());
  float lo = 100, hi = -100;
  for (int i = 0; i < 50; ++i) {
    Steps(1);
    EXPECT_TRUE(w->motor->IsStableOnGround());
    lo = std::min(lo, Pos(w).y);
    hi = std::max(hi, Pos(w).y);
  }
  EXPECT_LT(hi - lo, 1e-4f);
  EXPECT_NEAR(Pos(w).x, 2.2f, 1e-4f);
  // Walking off slowly: ground is lost once, never regained.
  w->wish = Vec3(0.5f, 0, 0);
  Steps(100);
  EXPECT_EQ(w->leaves, 1);
  // The single landing is the settling at the start.
  EXPECT_EQ(w->landings, 1);
}

TEST_F(MotorTest, SetPositionMoveToTriggersAndOwnCollidersNeverBlock) {
  Ground();
  Walker* w = Character(Vec3(0, 1.05f, 0));
  Steps(5);
  w->motor->SetPosition(Vec3(10, 1.01f, 0));
  // SetPosition shows at once in both the transform and the motor, without a step.
  EXPECT_EQ(Pos(w), Vec3(10, 1.01f, 0));
  EXPECT_EQ(w->motor->transientPosition(), Vec3(10, 1.01f, 0));
  w->motor->SetRotation(Euler(0, 90, 0));
  EXPECT_NEAR(Yaw(w->transform().forward()), 90, 1e-3f);
  // Move-to stops at a wall in the way.
  Block(Vec3(13, 2, 0), Vec3(1, 4, 4));
  w->motor->MoveCharacter(Vec3(20, 1.01f, 0));
  Steps(1);
  // The wall's near face is at 12.5, less the radius. Simply placing the character at the target
  // would have put it beyond the wall.
  EXPECT_NEAR(Pos(w).x, 12.0f, 0.02f);
  // A trigger and a child collider of its own do not block it.
  Block(Vec3(8, 1, 0), Vec3(1, 4, 4), kQuatIdentity, true);
  Object* child = rt->CreateObject("held", &w->object());
  child->transform().setLocalPosition(Vec3(-1, 0, 0));
  child->AddComponent<BoxCollider>();
  w->wish = Vec3(-3, 0, 0);
  Steps(100);
  // From about 12, 100 steps at 3 units/s reach about 6. Had the trigger blocked, it would have
  // stopped near 9.
  EXPECT_LT(Pos(w).x, 7.0f);
  // A collider the controller rejects does not block either.
  Object* wall = Block(Vec3(4, 2, 0), Vec3(1, 4, 4));
  w->ignored = wall->GetComponent<Collider>();
  Steps(100);
  EXPECT_LT(Pos(w).x, 3.0f);
}

TEST_F(MotorTest, RegistrationEnableAndDisabledCapsule) {
  Ground();
  Walker* w = Character(Vec3(0, 1.05f, 0));
  auto* sys = MotorSystem::Get();
  ASSERT_NE(sys, nullptr);
  EXPECT_TRUE(sys->IsRegistered(*w->motor));
  w->wish = Vec3(5, 0, 0);
  // Unregistered inside its own callback: this step finishes, the next does not run.
  struct Quitter : Walker {
    // Runs while the system is in the middle of its step, so Unregister has to cope with being
    // called from inside a callback.
    void AfterCharacterUpdate(float) override { MotorSystem::Get()->Unregister(*motor); }
  };
  Object* o = rt->CreateObject("quitter");
  o->SetActive(false);
  // Set 5 aside in z so the two characters walk in parallel without touching.
  o->transform().setPosition(Vec3(0, 1.05f, 5));
  o->AddComponent<CapsuleCollider>();
  auto* m = o->AddComponent<CharacterMotor>();
  auto* q = o->AddComponent<Quitter>();
  q->motor = m;
  q->wish = Vec3(5, 0, 0);
  m->setController(q);
  o->SetActive(true);
  Steps(10);
  // One step of 5 * 0.02 = 0.1, although ten were run.
  EXPECT_NEAR(o->transform().position().x, 0.1f, 1e-3f);
  sys->Register(*m);
  Steps(1);
  // Registering again gives one more step, after which the callback unregisters it once more.
  EXPECT_NEAR(o->transform().position().x, 0.2f, 1e-3f);
  // A disabled capsule skips the step; a disabled motor too.
  const float x = Pos(w).x;
  w->motor->capsule()->setEnabled(false);
  Steps(5);
  EXPECT_EQ(Pos(w).x, x);
  w->motor->capsule()->setEnabled(true);
  w->motor->setEnabled(false);
  Steps(5);
  EXPECT_EQ(Pos(w).x, x);
  // Disabling the motor takes it out of the system; the walk below shows that enabling it puts it
  // back.
  EXPECT_FALSE(sys->IsRegistered(*w->motor));
  w->motor->setEnabled(true);
  Steps(5);
  EXPECT_GT(Pos(w).x, x + 0.4f);
  // Masks can change at run time: a wall on layer 8 stops blocking once left out.
  Object* wall = Block(Vec3(Pos(w).x + 2, 2, 0), Vec3(1, 4, 4));
  wall->setLayer(8);
  Steps(50);
  const float blocked = Pos(w).x;
  EXPECT_LT(blocked, wall->transform().position().x);
  // All layers except 8.
  w->motor->collidableLayers = ~(1 << 8);
  Steps(50);
  EXPECT_GT(Pos(w).x, wall->transform().position().x + 1);
}

TEST_F(MotorTest, UpsideDownOnARoof) {
  Block(Vec3(0, 10.5f, 0), Vec3(40, 1, 40));  // underside at 10
  Walker* w = Character(Vec3(0, 8.5f, 0), Euler(0, 0, 180));
  // Writes the same inverted rotation each step. The walker's gravity follows the character's up,
  // so here it pulls toward the roof.
  w->haveRotation = true;
  w->rotation = Euler(0, 0, 180);
  Steps(40);
  EXPECT_TRUE(w->motor->IsStableOnGround());
  EXPECT_NEAR(Pos(w).y, 10 - 1.01f, 0.005f);
  EXPECT_NEAR(w->motor->groundingStatus().groundNormal.y, -1.0f, 1e-3f);
  w->wish = Vec3(3, 0, 0);
  Steps(50);
  EXPECT_NEAR(Pos(w).x, 3.0f, 0.05f);
  EXPECT_TRUE(w->motor->IsStableOnGround());
}

TEST_F(MotorTest, InsideASphereWithRadialGravity) {
  // A hollow sphere of radius 10 (its faces seen from inside).
  std::vector<Vec3> verts;
  std::vector<int> tris;
  // Each ring has segs + 1 = 49 vertices. The last repeats the first, so the a + 1 and b + 1 below
  // need no wrap-around.
  const int rings = 24, segs = 48;
  for (int i = 0; i <= rings; ++i)
    for (int j = 0; j <= segs; ++j) {
      const float th = kPi * i / rings, ph = 2 * kPi * j / segs;
      verts.push_back(10.0f * Vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)));
    }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segs; ++j) {
      // `a` and `b` are the same column on neighbouring rings: i = 1, j = 0 gives 49 and 98. At
      // the poles, where a ring shrinks to a point, one of the two triangles has no area.
      const int a = i * (segs + 1) + j, b = a + segs + 1;
      tris.insert(tris.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  Object* sphere = rt->CreateObject("sphere");
  sphere->AddComponent<MeshCollider>()->SetMesh(verts, tris);
  Walker* w = Character(Vec3(0, -8.9f, 0));
  // Up points at the sphere's centre. Applying the shortest turn from the present up keeps the
  // heading otherwise unchanged.
  w->rotate = [w](Quat& q) {
    const Vec3 up = SafeNormalize(-w->motor->transientPosition());
    q = FromToRotation(q * kVec3Up, up) * q;
  };
  Steps(20);
  ASSERT_TRUE(w->motor->IsStableOnGround());
  float minR = 100, maxR = 0;
  int air = 0;
  // 150 steps at 4 units/s walk 12 units at a radius of about 9, which is 1.33 rad or 76 degrees.
  // Up's y thus falls from 1 to about 0.24.
  for (int i = 0; i < 150; ++i) {
    const Vec3 up = w->motor->characterUp();
    // Projected anew because up changes along the way, and normalized because projection shortens
    // the vector and would slow the walk.
    w->wish = SafeNormalize(ProjectOnPlane(Vec3(1, 0, 0.3f), up)) * 4.0f;
    Steps(1);
    air += !w->motor->IsStableOnGround();
    const float r = glm::length(Pos(w));
    minR = std::min(minR, r);
    maxR = std::max(maxR, r);
  }
  EXPECT_EQ(air, 0);
  // Standing gives 10 - 1.01 = 8.99. The flat faces lie a few hundredths inside the true sphere,
  // so the radius varies a little.
  EXPECT_GT(minR, 8.8f);
  EXPECT_LT(maxR, 9.05f);
  // It went a good way round the shell: its up now points well away from world up.
  EXPECT_LT(w->motor->characterUp().y, 0.3f);
}

TEST_F(MotorTest, SameInputsSameResults) {
  // Builds the scene, plays it and destroys all root objects, so the second run starts from an
  // empty world as the first did.
  auto run = [this] {
    Ground();
    Block(Vec3(4, 0.15f, 0), Vec3(2, 0.3f, 6));
    Block(Vec3(0, 2, 3), Vec3(20, 4, 1));
    std::vector<Walker*> ws;
    for (int i = 0; i < 4; ++i) {
      // Centres 1.2 apart leave 0.2 between capsules. The differing z wishes then send them along
      // different paths.
      ws.push_back(Character(Vec3(-2.0f + i * 1.2f, 1.2f, 0)));
      ws.back()->wish = Vec3(3, 0, 1.0f + i);
    }
    Steps(100);
    std::vector<Vec3> out;
    for (Walker* w : ws) out.push_back(Pos(w));
    while (!rt->roots().empty()) rt->DestroyImmediate(rt->roots().back().get());
    return out;
  };
  // Exact float comparison: a difference in the last bit fails.
  EXPECT_EQ(run(), run());
}

}  // namespace
