#include "physics_fixture.h"

#include <gmock/gmock.h>

using namespace eng;
using twk::test::NoticeLog;
using twk::test::PhysicsTest;
using ::testing::ElementsAre;

namespace {

class NoticeTest : public PhysicsTest {
 protected:
  // A kinematic ball that the test moves along x.
  Object* Mover(const std::string& name, float x, bool trigger = false) {
    Object* o = Ball(name, Vec3(x, 0, 0), 0.5f, true, true, trigger);
    log = o->AddComponent<NoticeLog>();
    return o;
  }
  void MoveTo(Object* o, float x) {
    o->GetComponent<Rigidbody>()->MovePosition(Vec3(x, 0, 0));
    Steps(1);
  }
  NoticeLog* log = nullptr;
};

TEST_F(NoticeTest, TriggerEnterStayExitOnBothSides) {
  Object* zone = Box("zone", Vec3(0), Vec3(2), true);
  auto* zlog = zone->AddComponent<NoticeLog>();
  Object* m = Mover("ball", -5);
  Steps(1);
  MoveTo(m, 0);
  MoveTo(m, 0.2f);
  MoveTo(m, 5);
  Steps(1);
  EXPECT_THAT(log->events, ElementsAre("TE:zone", "TS:zone", "TX:zone"));
  EXPECT_THAT(zlog->events, ElementsAre("TE:ball", "TS:ball", "TX:ball"));
}

TEST_F(NoticeTest, TriggerAgainstTriggerNeedsABody) {
  Box("zone", Vec3(0), Vec3(2), true);
  Object* staticTrig = Box("static", Vec3(0.5f, 0, 0), Vec3(1), true);
  auto* slog = staticTrig->AddComponent<NoticeLog>();
  Object* m = Mover("kin", 0, true);  // a kinematic trigger inside the zone
  Steps(2);
  EXPECT_EQ(log->Count("TE:zone"), 1);
  EXPECT_EQ(log->Count("TS:zone"), 1);
  // Two triggers without a body never meet.
  EXPECT_EQ(slog->Count("TE:zone"), 0);
  EXPECT_EQ(slog->Count("TE:kin"), 1);
  (void)m;
}

TEST_F(NoticeTest, SolidPairsReportContactsAndRelativeVelocity) {
  Object* ground = Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  auto* glog = ground->AddComponent<NoticeLog>();
  Object* ball = Ball("ball", Vec3(0, 3, 0), 0.5f, true);
  auto* blog = ball->AddComponent<NoticeLog>();
  Steps(60);
  ASSERT_GE(blog->Count("CE:ground"), 1);
  EXPECT_EQ(blog->events.front(), "CE:ground");
  EXPECT_GT(blog->Count("CS:ground"), 10);
  ASSERT_FALSE(blog->lastEnter.contacts.empty());
  EXPECT_NEAR(blog->lastEnter.contacts[0].normal.y, 1.0f, 1e-3f);  // from the ground toward the ball
  EXPECT_NEAR(blog->lastEnter.contacts[0].point.y, 0.0f, 0.1f);
  EXPECT_GT(blog->lastEnter.relativeVelocity.y, 5.0f);  // ground minus a ball falling at ~7 units/s
  EXPECT_NEAR(glog->lastEnter.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(glog->lastEnter.rigidbody, ball->GetComponent<Rigidbody>());
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  // Lifted clear: one exit.
  ball->transform().setPosition(Vec3(0, 5, 0));
  ball->GetComponent<Rigidbody>()->setVelocity(Vec3(0));
  Steps(1);
  EXPECT_EQ(blog->events.back(), "CX:ground");
  EXPECT_EQ(glog->events.back(), "CX:ball");
}

TEST_F(NoticeTest, CompoundChildrenReportThroughTheirBody) {
  Box("zone", Vec3(0), Vec3(2), true);
  Object* root = Make("root", Vec3(-5, 0, 0), [](Object& o) { o.AddComponent<Rigidbody>()->isKinematic = true; });
  auto* rootLog = root->AddComponent<NoticeLog>();
  Object* child = Box("child", Vec3(-5, 0, 2), Vec3(0.5f), false, 0, root);
  auto* childLog = child->AddComponent<NoticeLog>();
  EXPECT_EQ(child->GetComponent<Collider>()->attachedRigidbody(), root->GetComponent<Rigidbody>());
  root->GetComponent<Rigidbody>()->MovePosition(Vec3(0, 0, -2));  // the child lands in the zone
  Steps(1);
  EXPECT_THAT(childLog->events, ElementsAre("TE:zone"));
  EXPECT_THAT(rootLog->events, ElementsAre("TE:zone"));
  // The child's world pose follows the body.
  EXPECT_NEAR(child->GetComponent<Collider>()->bounds().center.z, 0.0f, 1e-3f);
}

TEST_F(NoticeTest, DisablingAndDestroyingSendNoExitReEnablingSendsEnter) {
  Object* zone = Box("zone", Vec3(0), Vec3(2), true);
  auto* zlog = zone->AddComponent<NoticeLog>();
  Object* m = Mover("ball", 0);
  Steps(1);
  auto* col = m->GetComponent<Collider>();
  col->setEnabled(false);
  Steps(2);
  col->setEnabled(true);
  Steps(1);
  EXPECT_THAT(log->events, ElementsAre("TE:zone", "TE:zone"));
  EXPECT_THAT(zlog->events, ElementsAre("TE:ball", "TE:ball"));
  // Deactivating the zone's object: no exit either way; back on: enter.
  zone->SetActive(false);
  Steps(1);
  zone->SetActive(true);
  Steps(1);
  EXPECT_THAT(log->events, ElementsAre("TE:zone", "TE:zone", "TE:zone"));
  // Destroying the ball sends the zone nothing.
  const auto before = zlog->events.size();
  rt->Destroy(m);
  Steps(2);
  EXPECT_EQ(zlog->events.size(), before + 0u);
  // A collider disabled inside its own exit notice does not recurse.
  Object* m2 = Mover("ball2", 0);
  Steps(1);
  struct DisableOnExit : Component {
    void OnTriggerExit(Collider&) override { GetComponent<Collider>()->setEnabled(false); ++exits; }
    int exits = 0;
  };
  auto* d = zone->AddComponent<DisableOnExit>();
  MoveTo(m2, 5);
  EXPECT_EQ(d->exits, 1);
  EXPECT_FALSE(zone->GetComponent<Collider>()->enabled());
}

// A character capsule switched off, moved and switched back on (a teleport) must meet static
// triggers as before: nothing where it lands clear of them, one enter when it walks into one.
TEST_F(NoticeTest, CapsuleSwitchedOffMovedAndBackOnStillEntersStaticTriggers) {
  struct Case {
    Vec3 from, to;  // where the capsule is switched off, where it is switched back on
    bool body;      // the character also holds a kinematic body (its capsule a child of it)
  };
  const Case cases[] = {
      {Vec3(-5, 0, 0), Vec3(-8, 0, 0), false},  // from clear ground to clear ground
      {Vec3(0, 0, 0), Vec3(-8, 0, 0), false},   // out of the zone
      {Vec3(-8, 0, 0), Vec3(-5, 0, 0), false},  // back toward the zone
      {Vec3(-5, 0, 0), Vec3(-8, 0, 0), true},
      {Vec3(0, 0, 0), Vec3(-8, 0, 0), true},
      {Vec3(-8, 0, 0), Vec3(-3, 0, 0), true},   // a stale offset would put the capsule in the zone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from x=" << c.from.x << " to x=" << c.to.x << " body " << c.body);
    Object* zone = Box("zone", Vec3(0), Vec3(2), true);
    Object* bear = Make("bear", c.from, [&](Object& o) {
      auto* cap = o.AddComponent<CapsuleCollider>();
      cap->setCharacter(true);
      if (c.body) o.AddComponent<Rigidbody>()->isKinematic = true;
    });
    auto* blog = bear->AddComponent<NoticeLog>();
    auto* cap = bear->GetComponent<CapsuleCollider>();
    Steps(2);
    blog->events.clear();
    cap->setEnabled(false);
    Steps(1);
    bear->transform().setPosition(c.to);
    cap->setEnabled(true);
    Steps(2);
    EXPECT_THAT(blog->events, ElementsAre()) << "a false entry where it landed";
    for (float x = c.to.x; x <= 0.0f; x += 0.5f) {
      bear->transform().setPosition(Vec3(x, 0, 0));
      Steps(1);
    }
    EXPECT_EQ(blog->Count("TE:zone"), 1);
    rt->Destroy(bear);
    rt->Destroy(zone);
    Steps(1);
  }
}

TEST_F(NoticeTest, LayerChangesAndIgnoresApplyAtOnce) {
  Box("zone", Vec3(0), Vec3(2), true, 9);
  Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  Object* m = Mover("ball", 0);
  m->setLayer(8);
  Steps(2);
  EXPECT_TRUE(log->events.empty());
  m->setLayer(10);
  Steps(1);
  m->setLayer(8);
  Steps(1);
  EXPECT_THAT(log->events, ElementsAre("TE:zone", "TX:zone"));
  Physics::IgnoreLayerCollision(8, 9, false);
  Steps(1);
  EXPECT_EQ(log->events.back(), "TE:zone");

  // Per-pair ignore: a ball falls through the floor it ignores, then lands when restored.
  Object* floor = Box("floor", Vec3(20, -0.5f, 0), Vec3(4, 1, 4));
  Object* ball = Ball("drop", Vec3(20, 1, 0), 0.5f, true);
  Physics::IgnoreCollision(*ball->GetComponent<Collider>(), *floor->GetComponent<Collider>());
  EXPECT_TRUE(Physics::GetIgnoreCollision(*floor->GetComponent<Collider>(), *ball->GetComponent<Collider>()));
  Steps(40);
  EXPECT_LT(ball->transform().position().y, -1.0f);
  Physics::IgnoreCollision(*ball->GetComponent<Collider>(), *floor->GetComponent<Collider>(), false);
  ball->transform().setPosition(Vec3(20, 1, 0));
  ball->GetComponent<Rigidbody>()->setVelocity(Vec3(0));
  Steps(40);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

TEST_F(NoticeTest, StaticCollidersMeetNothing) {
  Box("zone", Vec3(0), Vec3(2), true);
  Object* s = Box("wall", Vec3(0), Vec3(1));
  auto* slog = s->AddComponent<NoticeLog>();
  Steps(3);
  EXPECT_TRUE(slog->events.empty());
}

}  // namespace
