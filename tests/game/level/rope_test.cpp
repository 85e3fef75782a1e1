/*
 * Checks a simulated rope and an object hung on a spring by stepping a small scene and reading
 * back points, velocities and line positions. A rope is built by one helper, and a first step has
 * to run before its points and segments can be read. Stepping moves the rope only while it counts
 * as seen, so some tests switch on a global visibility flag and others call the simulation
 * directly. The last test uses no simulated rope: it drives a spring-hung body through trigger
 * contacts.
 */
#include "engine/core/object.h"
#include "engine/render/components.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_system.h"
#include "game/level/ropes/rope_simulation.h"
#include "level_fixture.h"

#include <cmath>

using namespace eng;

namespace {

class RopeTest : public twk::test::LevelTest {
 protected:
  void TearDown() override {
    // The flag is static, so left on it would carry into later tests in the same process, where a
    // rope expected to stay still while unseen would start to sag.
    RenderSystem::SetEverythingVisible(false);
    LevelTest::TearDown();
  }
  // `anchor` is an offset from `pos`, not a world point, and a `lengthFactor` above 1 leaves the
  // rope slack between its pinned ends.
  RopeSimulation* MakeRope(const Vec3& pos, int count, const Vec3& anchor, float lengthFactor = 1) {
    RopeSimulation* r = nullptr;
    Make("rope", pos, [&](Object& o) {
      auto* lr = o.AddComponent<LineRenderer>();
      r = o.AddComponent<RopeSimulation>();
      r->pointCount = count;
      r->relativeAnchorPosition = anchor;
      r->lengthFactor = lengthFactor;
      r->lr = lr;
    });
    return r;
  }
};

TEST_F(RopeTest, BuildsItsChainShortOfTheAnchor) {
  auto* r = MakeRope(Vec3(0, 5, 0), 30, Vec3(30, 0, 0));
  Steps(1);
  ASSERT_EQ(r->points.size(), 30u);
  ASSERT_EQ(r->segments.size(), 29u);
  EXPECT_TRUE(r->points.front().isLocked);
  EXPECT_TRUE(r->points.back().isLocked);
  // The last point sits at 29/30 of the anchor offset.
  EXPECT_NEAR(r->points.back().position.x, 29.0f, 1e-4f);
  // An offset of 30 shared by 30 points gives a spacing of 1.
  EXPECT_NEAR(r->segments[3].length, 1.0f, 1e-5f);
  EXPECT_EQ(r->lr->positionCount(), 30);
}

TEST_F(RopeTest, HangsUnderGravityOnlyWhileSeen) {
  auto* r = MakeRope(Vec3(0, 5, 0), 11, Vec3(11, 0, 0), 1.2f);  // slack
  Steps(20);
  EXPECT_FLOAT_EQ(r->points[5].position.y, 5.0f) << "not simulated while unseen";
  RenderSystem::SetEverythingVisible(true);
  Make("camera", Vec3(5, 5, -20), [](Object& o) { o.AddComponent<Camera>(); });
  Frames(1, 0.02f);
  // One step of a resting point: gravity x 0.0004 before the constraints.
  Steps(200);
  // Point 5 is the middle of 0 to 10. With 12 units of rope over a span of 10, a plain V would
  // drop about 3.3, so 1 is a loose bound.
  const float sag = 5.0f - r->points[5].position.y;
  EXPECT_GT(sag, 1.0f);
  for (const auto& p : r->points) EXPECT_TRUE(std::isfinite(p.position.y));
  EXPECT_NEAR(r->points.front().position.y, 5.0f, 1e-6f);
  EXPECT_NEAR(r->points.back().position.x, 10.0f, 1e-4f) << "the far end stays pinned";
  // The drawn line follows the points.
  rt->Tick(0.0f);
  EXPECT_EQ(r->lr->GetPosition(5), r->points[5].position);
}

TEST_F(RopeTest, FirstStepMovesAFreePointByGravityTimesTheStepSquared) {
  auto* r = MakeRope(Vec3(0, 5, 0), 3, Vec3(3, 0, 0), 2.0f);  // so slack no constraint pulls yet
  Steps(1);
  r->iteration = 0;
  // The unseen rope did not move in the step above, so the point starts at rest and 0.0004 is 0.02
  // squared.
  r->Simulate();
  EXPECT_NEAR(r->points[1].position.y, 5.0f + Physics::gravity().y * 0.0004f, 1e-6f);
}

TEST_F(RopeTest, CoincidentPointsStayFinite) {
  auto* r = MakeRope(Vec3(0, 5, 0), 4, Vec3(0.0f));  // every point on the object
  Steps(1);
  // Coincident points give no direction to pull along; dividing by their zero distance would
  // spread NaN through the chain.
  for (int i = 0; i < 50; ++i) r->Simulate();
  for (const auto& p : r->points) {
    EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z));
  }
}

TEST_F(RopeTest, RestsOnTheGroundWithGroundCollision) {
  // The top of the box is at y = 0, so the bound below keeps points 0.05 above it. The pinned ends
  // stay at 0.5 and are skipped.
  Box(Vec3(5, -0.5f, 0), Vec3(20, 1, 4));
  auto* r = MakeRope(Vec3(0, 0.5f, 0), 11, Vec3(11, 0, 0), 1.5f);
  r->groundCollision = true;
  r->collisionLayers = kAllLayers;
  Steps(1);
  for (int i = 0; i < 300; ++i) r->Simulate();
  for (std::size_t i = 1; i + 1 < r->points.size(); ++i)
    EXPECT_GE(r->points[i].position.y, 0.05f - 1e-3f) << "point " << i << " lies on the ground";
}

TEST_F(RopeTest, ARopeOfNoPointsDoesNothing) {
  auto* r = MakeRope(Vec3(0, 5, 0), 0, Vec3(3, 0, 0));
  RenderSystem::SetEverythingVisible(true);
  Steps(5);
  // With no points there is no first or last one to lock, so a direct call must cope with empty
  // lists too.
  r->Simulate();
  EXPECT_TRUE(r->points.empty());
  EXPECT_TRUE(r->segments.empty());
  EXPECT_EQ(r->lr->positionCount(), 0);
}

// A hung object: its spring pulls towards the anchor, and an attack pushes it away from the
// attacker's root, not from the hit-box.
TEST_F(RopeTest, HungObjectAnchorsItsSpringAndSwingsAwayFromTheAttacker) {
  Rope* rope = nullptr;
  LineRenderer* lr = nullptr;
  Object* hung = Make("hung", Vec3(0, 3, 0), [&](Object& o) {
    o.AddComponent<SphereCollider>()->isTrigger = true;
    lr = o.AddComponent<LineRenderer>();
    o.AddComponent<Rigidbody>()->useGravity = false;
    auto* j = o.AddComponent<SpringJoint>();
    j->spring = j->damper = 0;  // only the push moves it
    rope = o.AddComponent<Rope>();
    rope->jointPos = Vec3(0, 2, 0);
    rope->lr = lr;
  });
  Object* attacker = Make("attacker", Vec3(-2, 3, 6), [](Object&) {});
  Object* hit = Make("hit box", Vec3(0, 0, 0), [](Object& o) {
    o.setTag("PlayerAttack");
    o.AddComponent<BoxCollider>()->isTrigger = true;
    o.AddComponent<Rigidbody>()->isKinematic = true;
  }, attacker);
  Object* other = Make("not an attack", Vec3(0, 3, -6), [](Object& o) {
    o.AddComponent<BoxCollider>()->isTrigger = true;
    o.AddComponent<Rigidbody>()->isKinematic = true;
  });
  Steps(1);
  EXPECT_EQ(hung->GetComponent<SpringJoint>()->connectedAnchor, Vec3(0, 5, 0));
  auto* body = hung->GetComponent<Rigidbody>();

  other->transform().setPosition(Vec3(0, 3, 0));
  Steps(2);
  EXPECT_EQ(body->velocity(), Vec3(0.0f)) << "only an attack pushes";
  // Moved away again so that the push measured next can come only from the tagged hit-box.
  other->transform().setPosition(Vec3(0, 3, -6));

  // The hit-box reaches the object while its root stays 2 to the left.
  attacker->transform().setPosition(Vec3(-2, 3, 0));
  // Placed after its parent: in the reverse order the parent's move of -6 in z would drag the
  // hit-box off the hung object.
  hit->transform().setPosition(Vec3(0, 3, 0));
  Steps(2);
  // (2, 0, 0) x 200 for one 0.02 s step on 1 kg.
  EXPECT_NEAR(body->velocity().x, 8.0f, 0.05f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f);
  EXPECT_NEAR(body->velocity().z, 0.0f, 1e-4f);
  Steps(1);
  EXPECT_NEAR(body->velocity().x, 8.0f, 0.05f) << "a push for one step only";

  // The line runs from where the object is drawn to the anchor.
  RenderSystem::SetEverythingVisible(true);
  Make("camera", Vec3(0, 3, -20), [](Object& o) { o.AddComponent<Camera>(); });
  rt->Tick(0.0f);
  ASSERT_EQ(lr->positionCount(), 2);
  EXPECT_EQ(lr->GetPosition(0), hung->transform().position());
  EXPECT_EQ(lr->GetPosition(1), Vec3(0, 5, 0));
}

}  // namespace
