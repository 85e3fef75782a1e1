/*
 * Drives the 2D world through whole runtime steps and checks where bodies end up and which notices
 * arrive. Callbacks on the tests' components append short strings to g_log, and the tests compare
 * that list in order. Objects are built inactive and then activated, and Steps advances frames of
 * 0.02 seconds, in which the motion and the notices happen.
 */
#include "engine/core/runtime.h"
#include "engine/motor/motor.h"
#include "engine/physics/physics.h"
#include "engine/physics2d/physics2d.h"
#include "support/fixture.h"

#include <gmock/gmock.h>

using namespace eng;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> g_log;

struct Log2D : Component {
  void OnTriggerEnter2D(Collider2D& o) override { g_log.push_back("enter2d:" + o.name()); }
  void OnTriggerExit2D(Collider2D& o) override { g_log.push_back("exit2d:" + o.name()); }
};

class Physics2DTest : public twk::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // g_log outlives each test, so entries of an earlier one would break the exact comparisons.
    g_log.clear();
    Start(true);
    PhysicsWorld2D::Get()->setGravity(Vec2(0));
  }
  template <class F>
  Object* Make(const std::string& name, const Vec3& pos, F&& f) {
    Object* o = rt->CreateObject(name);
    o->SetActive(false);
    o->transform().setPosition(pos);
    f(*o);
    o->SetActive(true);
    return o;
  }
  Object* Player(const Vec3& pos) {
    return Make("player", pos, [](Object& o) {
      o.AddComponent<Rigidbody2D>();
      o.AddComponent<CircleCollider2D>()->radius = 0.1f;
      o.AddComponent<Log2D>();
    });
  }
  Object* Wall(const std::string& name, const Vec3& pos) {
    return Make(name, pos, [](Object& o) {
      auto* b = o.AddComponent<BoxCollider2D>();
      b->size = Vec2(1.2f);
      b->isTrigger = true;
    });
  }
  void Steps(int n) { Frames(n, 0.02f); }
};

TEST_F(Physics2DTest, BodyMovesAndTriggersReportEnterAndExit) {
  Object* p = Player(Vec3(0, 0, 5));
  // The wall spans x from 1.4 to 2.6. Its z differs from the player's, which does not matter to
  // the 2D overlap.
  Wall("wall", Vec3(2, 0, 7));
  auto* rb = p->GetComponent<Rigidbody2D>();
  rb->setVelocity(Vec2(2, 0));
  // 40 steps of 0.02 at speed 2 give 1.6, and the radius of 0.1 brings the front edge to 1.7,
  // inside the wall.
  Steps(40);
  EXPECT_NEAR(p->transform().position().x, 1.6f, 1e-3f);
  EXPECT_EQ(p->transform().position().z, 5.0f);  // the plane's depth is left alone
  EXPECT_THAT(g_log, ElementsAre("enter2d:wall"));
  rb->setPosition(Vec2(-3, 0));  // back to the start, out of the wall
  Steps(1);
  EXPECT_THAT(g_log, ElementsAre("enter2d:wall", "exit2d:wall"));
  // A wall moved by its transform onto the still body is met there.
  rb->setVelocity(Vec2(0));
  Object* bee = Wall("bee", Vec3(-3, 5, 7));
  Steps(1);
  // The box now spans y from -0.4 to 0.8 and covers the player at y = 0; at y = 5 it began at 4.4.
  bee->transform().setPosition(Vec3(-3, 0.2f, 7));
  Steps(1);
  EXPECT_EQ(g_log.back(), "enter2d:bee");
  // Disabling sends no exit; enabling again enters again.
  bee->GetComponent<Collider2D>()->setEnabled(false);
  Steps(1);
  bee->GetComponent<Collider2D>()->setEnabled(true);
  Steps(1);
  EXPECT_THAT(g_log, ElementsAre("enter2d:wall", "exit2d:wall", "enter2d:bee", "enter2d:bee"));
}

// Component steps, then the 3D simulation with its stay notices, then the 2D step.
TEST_F(Physics2DTest, StepOrder) {
  struct Game : Component, MotorController {
    Rigidbody2D* body = nullptr;
    void FixedUpdate() override {
      g_log.push_back("fixed");
      // Stopping the body here and starting it again in Pad makes the order visible as movement: a
      // 2D step run before the stay notice would see zero velocity each time.
      body->setVelocity(Vec2(0));
    }
    void BeforeCharacterUpdate(float) override { g_log.push_back("motor"); }
  };
  struct Pad : Component {
    Rigidbody2D* body = nullptr;
    void OnTriggerStay(Collider&) override {
      g_log.push_back("stay");
      body->setVelocity(Vec2(2, 0));
    }
  };
  Object* p = Player(Vec3(0, 0, 0));
  auto* rb = p->GetComponent<Rigidbody2D>();
  Object* pad = Make("pad", Vec3(10, 0, 0), [&](Object& o) {
    auto* b = o.AddComponent<BoxCollider>();
    b->size = Vec3(2);
    b->isTrigger = true;
    o.AddComponent<Pad>()->body = rb;
  });
  Object* bear = Make("bear", Vec3(10, 0, 0), [&](Object& o) {
    o.AddComponent<CapsuleCollider>();
    auto* m = o.AddComponent<CharacterMotor>();
    auto* g = o.AddComponent<Game>();
    g->body = rb;
    m->setController(g);
  });
  Steps(1);
  g_log.clear();
  Steps(1);
  EXPECT_THAT(g_log, ElementsAre("motor", "fixed", "stay"));
  Steps(9);
  // Eleven steps have run, but the first brought no stay notice to set the velocity, so ten moved
  // the body: 2 * 0.02 * 10 = 0.4.
  EXPECT_NEAR(p->transform().position().x, 2 * 0.02f * 10, 1e-3f);
  // Off the pad, the body stands still.
  bear->GetComponent<CharacterMotor>()->SetPosition(Vec3(20, 0, 0));
  Steps(1);
  const float x = p->transform().position().x;
  Steps(5);
  EXPECT_EQ(p->transform().position().x, x);
  (void)pad;
}

}  // namespace
