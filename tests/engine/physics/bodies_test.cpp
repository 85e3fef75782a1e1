/*
 * Checks rigid bodies, materials and joints by stepping a Bullet-backed world and comparing
 * velocities and positions with values worked out by hand. Tests place balls and boxes through the
 * fixture, change settings or apply forces on the engine's components, then step. Results count on
 * steps of 0.02 s. World gravity is shared state, so tests that depend on it set it first, while
 * bodies from Free ignore it.
 */
#include "physics_fixture.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

using namespace eng;
using twk::test::PhysicsTest;

namespace {

class BodyTest : public PhysicsTest {
 protected:
  // A floating ball of radius 0.5: without gravity, the speed a test reads comes from what the
  // test applied.
  Rigidbody* Free(const Vec3& pos = Vec3(0), float mass = 1) {
    Object* o = Ball("b", pos, 0.5f, true);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->mass = mass;
    rb->useGravity = false;
    return rb;
  }
};

TEST_F(BodyTest, GravityAndWorldGravity) {
  Physics::setGravity(Vec3(0, -10, 0));
  Object* o = Ball("b", Vec3(0, 100, 0), 0.5f, true);
  Steps(50);
  EXPECT_NEAR(o->GetComponent<Rigidbody>()->velocity().y, -10.0f, 0.05f);
  // Half of 10 * 1 s squared is 5. Stepping adds the speed before moving, which gives about 5.1,
  // within the tolerance.
  EXPECT_NEAR(o->transform().position().y, 100 - 5.0f, 0.15f);
  auto* rb = o->GetComponent<Rigidbody>();
  rb->setUseGravity(false);
  rb->setVelocity(Vec3(0));
  Steps(10);
  EXPECT_EQ(rb->velocity(), Vec3(0));
}

TEST_F(BodyTest, ForceModes) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity change in one step for 4 on a 2 kg body
  } cases[] = {{ForceMode::Force, 4 / 2.0f * 0.02f},
               {ForceMode::Acceleration, 4 * 0.02f},
               {ForceMode::Impulse, 4 / 2.0f},
               {ForceMode::VelocityChange, 4}};
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Mass 2 separates the modes that divide by mass from those that don't: an impulse of 4 gives
    // 2, a velocity change of 4 gives 4.
    Rigidbody* rb = Free(Vec3(0), 2);
    Steps(1);
    rb->AddForce(Vec3(4, 0, 0), c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
    Steps(1);  // forces last one step
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
    rt->DestroyImmediate(&rb->object());
  }
  Rigidbody* rb = Free();
  // A yaw of 90 degrees turns the body's forward (+z) to world +x, where the push is expected.
  rb->object().transform().setRotation(Euler(0, 90, 0));
  Steps(1);
  rb->AddRelativeForce(Vec3(0, 0, 1), ForceMode::VelocityChange);
  // Read without a step in between: a velocity change shows at once.
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
  rb->AddTorque(Vec3(0, 3, 0), ForceMode::VelocityChange);
  EXPECT_NEAR(rb->angularVelocity().y, 3.0f, 1e-4f);
  rb->AddTorque(Vec3(0, 30, 0), ForceMode::VelocityChange);
  Steps(1);
  // 3 + 30 is over the limit, and after the step the spin is held to the maximum.
  EXPECT_NEAR(glm::length(rb->angularVelocity()), rb->maxAngularVelocity, 1e-3f);
  // A push off the centre spins the body.
  Rigidbody* r2 = Free(Vec3(10, 0, 0));
  Steps(1);
  // Pushing along z at 0.5 to the side in x gives a torque about y. Its sign is negative, hence
  // the absolute value below.
  r2->AddForceAtPosition(Vec3(0, 0, 1), Vec3(10.5f, 0, 0), ForceMode::Impulse);
  EXPECT_GT(std::abs(r2->angularVelocity().y), 0.1f);
}

TEST_F(BodyTest, ConstraintsKinematicAndMovePosition) {
  Rigidbody* rb = Free();
  rb->setConstraints(FreezePositionY | FreezeRotation);
  // Pushes along the free x and the frozen y alike; just the x part may move the body.
  rb->AddForce(Vec3(1, 1, 0), ForceMode::VelocityChange);
  rb->AddTorque(Vec3(1, 1, 1), ForceMode::VelocityChange);
  Steps(5);
  EXPECT_NEAR(rb->object().transform().position().y, 0.0f, 1e-5f);
  EXPECT_GT(rb->object().transform().position().x, 0.05f);
  EXPECT_EQ(rb->angularVelocity(), Vec3(0));

  // A kinematic body moved into a resting ball pushes it.
  Physics::setGravity(Vec3(0, -10, 0));
  Box("ground", Vec3(0, -10.5f, 0), Vec3(40, 1, 40));
  Object* ball = Ball("ball", Vec3(0, -9.5f, 0), 0.5f, true);
  Object* pusher = Make("pusher", Vec3(-3, -9.5f, 0), [](Object& o) {
    o.AddComponent<BoxCollider>();
    o.AddComponent<Rigidbody>()->isKinematic = true;
  });
  auto* k = pusher->GetComponent<Rigidbody>();
  for (int i = 1; i <= 50; ++i) {
    // Moves 0.08 a step, so the pusher meets the ball gradually and ends at -3 + 50 * 0.08 = 1.
    k->MovePosition(Vec3(-3 + 0.08f * i, -9.5f, 0));
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
  EXPECT_GT(ball->transform().position().x, 1.2f);
  // Switched to dynamic, it falls onto the ground.
  k->setKinematic(false);
  pusher->transform().setPosition(Vec3(-10, -5, 0));
  // The 4.5-unit fall takes about 0.95 s, so 1.6 s leaves time to settle on the ground's top at
  // -10.
  Steps(80);
  EXPECT_NEAR(pusher->transform().position().y, -9.5f, 0.05f);
}

TEST_F(BodyTest, ContinuousBodyDoesNotTunnel) {
  Box("wall", Vec3(0, 0, 10), Vec3(10, 10, 0.1f));
  Rigidbody* rb = Free();
  rb->setCollisionDetection(CollisionDetection::Continuous);
  rb->object().GetComponent<SphereCollider>()->radius = 0.1f;
  Steps(1);
  // 400 units/s is 8 units a step, far more than the 0.1 wall. Checked at step ends alone, the
  // ball would be at 8 and then 16, never touching it.
  rb->setVelocity(Vec3(0, 0, 400));
  Steps(5);
  EXPECT_LT(rb->object().transform().position().z, 10.0f);
}

TEST_F(BodyTest, MaterialsCombine) {
  EXPECT_FLOAT_EQ(CombineMaterial(0.2f, CombineMode::Average, 0.6f, CombineMode::Average), 0.4f);
  // When the two modes differ, one wins for both. These cases show Minimum over Average, Multiply
  // over Minimum and Maximum over Multiply.
  EXPECT_FLOAT_EQ(CombineMaterial(0.2f, CombineMode::Average, 0.6f, CombineMode::Minimum), 0.2f);
  EXPECT_FLOAT_EQ(CombineMaterial(0.2f, CombineMode::Multiply, 0.6f, CombineMode::Minimum), 0.2f * 0.6f);
  EXPECT_FLOAT_EQ(CombineMaterial(0.2f, CombineMode::Multiply, 0.6f, CombineMode::Maximum), 0.6f);
  // A bouncy ball on a bouncy floor comes back up; a dull one stays.
  Physics::setGravity(Vec3(0, -10, 0));
  for (float bounce : {0.0f, 1.0f}) {
    Object* floor = Box("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    floor->GetComponent<Collider>()->material.bounciness = bounce;
    Object* ball = Ball("ball", Vec3(0, 3, 0), 0.5f, true);
    ball->GetComponent<Collider>()->material.bounciness = bounce;
    ball->GetComponent<Collider>()->material.bounceCombine = CombineMode::Maximum;
    float maxUp = -100;
    // The ball falls 2.5 units in about 0.7 s and hits at about 7 units/s, so 1.2 s covers the
    // impact and the rebound.
    for (int i = 0; i < 60; ++i) {
      Steps(1);
      maxUp = std::max(maxUp, ball->GetComponent<Rigidbody>()->velocity().y);
    }
    if (bounce > 0) EXPECT_GT(maxUp, 4.0f);
    else EXPECT_LT(maxUp, 0.5f);
    rt->DestroyImmediate(floor);
    rt->DestroyImmediate(ball);
  }
}

TEST_F(BodyTest, SpringJointHoldsWeight) {
  Physics::setGravity(Vec3(0, -10, 0));
  Object* o = Ball("bob", Vec3(0, -1, 0), 0.2f, true);
  auto* j = o->AddComponent<SpringJoint>();
  j->connectedAnchor = Vec3(0, 0, 0);
  j->spring = 100;
  j->damper = 5;
  j->maxDistance = 1;
  // 8 s, long enough for the damper to still the swing before the rest height is read.
  Steps(400);
  // Stretch beyond the free length balances the weight: 1 kg x 10 / 100.
  EXPECT_NEAR(o->transform().position().y, -1.1f, 0.01f);
}

TEST_F(BodyTest, SameInputsSameResults) {
  auto run = [this] {
    Physics::setGravity(Vec3(0, -10, 0));
    std::vector<Object*> made;
    made.push_back(Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20)));
    // Gaps of about 0.1 and a small sideways shift per ball make the pile tumble, so many contacts
    // feed into the compared result.
    for (int i = 0; i < 6; ++i) made.push_back(Ball("b", Vec3(0.1f * i, 1.0f + 1.1f * i, 0.05f * i), 0.5f, true));
    Steps(120);
    std::vector<Vec3> out;
    for (Object* o : made) out.push_back(o->transform().position());
    // Removes this run's objects so the second starts from the same empty scene.
    for (Object* o : made) rt->DestroyImmediate(o);
    return out;
  };
  // Compared bit for bit in effect, with no tolerance.
  EXPECT_EQ(run(), run());
}

}  // namespace

TEST_F(BodyTest, MoreContactsThanThePreallocatedPoolsStillCollide) {
  // 600 balls on one floor hold more contact manifolds than the world preallocates; the ones
  // beyond the pool come from the heap and must rest and report their touch like the rest.
  Physics::setGravity(Vec3(0, -10, 0));
  Box("floor", Vec3(0, -0.5f, 0), Vec3(80, 1, 80));
  std::vector<Object*> balls;
  for (int x = 0; x < 30; ++x)
    for (int z = 0; z < 20; ++z) {
      // Balls 2 apart with radius 0.5 never touch each other, so each adds one contact pair, with
      // the floor: 30 * 20 = 600. They start 0.1 above their rest height.
      Object* b = Ball("b", Vec3(-30 + 2.0f * x, 0.6f, -20 + 2.0f * z), 0.5f, true);
      b->AddComponent<twk::test::NoticeLog>();
      balls.push_back(b);
    }
  Steps(60);
  EXPECT_GE(world->bt().getDispatcher()->getNumManifolds(), 600);
  int resting = 0, touched = 0;
  for (Object* b : balls) {
    resting += std::abs(b->transform().position().y - 0.5f) < 0.02f;
    // Exactly one enter: a contact that was dropped and made again would count twice.
    touched += b->GetComponent<twk::test::NoticeLog>()->Count("CE:floor") == 1;
  }
  EXPECT_EQ(resting, 600);
  EXPECT_EQ(touched, 600);
}
