// Stomp targets, breakables' neighbours and the props that are pushed and pulled, plus the
// scene-event zones.
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "game/level/cut_trunk.h"
#include "game/level/meat_block.h"
#include "game/level/on_load_action.h"
#include "game/level/pushable_object.h"
#include "game/level/reverse_gravity.h"
#include "game/level/stomp_destroyable.h"
#include "game/level/stomp_reveal.h"
#include "game/level/trigger_action.h"
#include "level_fixture.h"

using namespace eng;

namespace {

// Drives the stomp targets, the pushable block, the floating body, the trigger zone and the load
// action in a small live world. A test puts components on objects, then advances frames for timed
// effects or steps for physics, and reads positions, flags and listener counts. Stomps are made by
// calling OnPlayerStomp directly, so no player has to land on anything; the zone test does use
// walkers and real overlaps. Objects that may be gone are looked up by name, since a component
// pointer kept from creation does not outlive its object.
class StompPropsTest : public twk::test::LevelTest {
 protected:
  // The pointer is filled in by the callback, so Make has to run it before it returns. The caller
  // does not own the component and must not use the pointer once the object is destroyed.
  template <class T>
  T* With(const std::string& name, const Vec3& pos) {
    T* out = nullptr;
    Make(name, pos, [&](Object& o) { out = o.AddComponent<T>(); });
    return out;
  }
  Object* Alive(const std::string& name) const { return rt->Find(name); }
};

TEST_F(StompPropsTest, TrunkAndMeatBlockSinkOnceAndEachBlockLowersTheSharedAcidByOneUnit) {
  auto* trunk = With<CutTrunk>("trunk", Vec3(0, 2, 0));
  Object* acid = rt->CreateObject("acid");
  acid->transform().setPosition(Vec3(3, 5, 7));
  auto* a = With<MeatBlock>("meat a", Vec3(0, 1, 0));
  auto* b = With<MeatBlock>("meat b", Vec3(4, 1, 0));
  a->acid = acid;
  b->acid = acid;
  Frames(1);
  EXPECT_EQ(trunk->object().tag(), "StompDetector");

  trunk->OnPlayerStomp();
  trunk->OnPlayerStomp();
  EXPECT_FLOAT_EQ(Pos(trunk).y, 1.0f) << "later stomps do nothing";

  // Stomped 0.3 s apart, with uneven frames: both shares add up.
  a->OnPlayerStomp();
  // Nine frames of 1/30 s put the second block 0.3 s behind the first, so their sinking overlaps.
  // The extra stomp on the first block must add no third share: two blocks take the acid from 5 to
  // 3, a counted repeat would take it to 2.
  Frames(9, 1.0f / 30);
  b->OnPlayerStomp();
  a->OnPlayerStomp();
  Frames(4, 1.0f / 30);
  EXPECT_LT(acid->transform().position().y, 5.0f - 0.3f);
  Frames(60, 1.0f / 45);
  EXPECT_NEAR(acid->transform().position().y, 3.0f, 1e-4f);
  EXPECT_EQ(acid->transform().position().x, 3.0f);
  EXPECT_EQ(acid->transform().position().z, 7.0f);
  EXPECT_FLOAT_EQ(Pos(a).y, 0.0f);
  EXPECT_FLOAT_EQ(Pos(b).y, 0.0f);
}

TEST_F(StompPropsTest, RevealShowsItsObjectAfterAFifthOfASecondAndIsInertWithoutOne) {
  Object* hidden = rt->CreateObject("hidden");
  StompReveal* reveal = nullptr;
  Make("reveal", Vec3(0.0f), [&](Object& o) {
    reveal = o.AddComponent<StompReveal>();
    reveal->revealed = hidden;
  });
  With<StompReveal>("inert", Vec3(5, 0, 0));
  Frames(1);
  EXPECT_FALSE(hidden->activeSelf());
  // The inert one's target is gone after its first frame: a stomp finds nothing to call there.
  EXPECT_EQ(Alive("inert")->GetComponent<StompDetector>(), nullptr);
  reveal->OnPlayerStomp();
  // The frame counts bracket the 0.2 s delay: 10 frames at 1/60 s are 0.167 s, 14 are 0.233 s.
  Frames(10);  // 0.167 s
  EXPECT_FALSE(hidden->activeSelf());
  Frames(4);
  EXPECT_TRUE(hidden->activeSelf());
  EXPECT_EQ(Alive("reveal"), nullptr);
  ASSERT_NE(Alive("inert"), nullptr);
  EXPECT_EQ(Alive("inert")->GetComponent<StompReveal>(), nullptr);

  auto* burst = With<StompDestroyable>("burst", Vec3(0.0f));
  burst->OnPlayerStomp();
  Frames(1);
  EXPECT_EQ(Alive("burst"), nullptr);
}

TEST_F(StompPropsTest, PushableBlockSnapsIntoItsSocketAndSnapsAgainOnlyAfterLeavingIt) {
  Object* socket = rt->CreateObject("socket");
  socket->transform().setPosition(Vec3(10, 0.5f, 0));
  socket->transform().setEulerAngles(Vec3(0, 30, 0));
  Box(Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
  PushableObject* block = nullptr;
  Make("block", Vec3(8.5f, 0.5f, 0), [&](Object& o) {
    o.AddComponent<BoxCollider>();
    o.AddComponent<Rigidbody>();
    block = o.AddComponent<PushableObject>();
    block->snapTarget = socket;
  });
  Steps(2);
  EXPECT_TRUE(block->canSnap) << "1.5 units away: squared 2.25 is outside 2";
  // The snap distance is the square root of 2, about 1.414, so a drift of under 0.1 unit is enough
  // and the snap covers the rest.
  block->body->setVelocity(Vec3(3, 0, 0));
  Steps(10);
  EXPECT_FALSE(block->canSnap);
  EXPECT_NEAR(glm::distance(Pos(block), socket->transform().position()), 0.0f, 0.1f);
  EXPECT_NEAR(block->transform().eulerAngles().y, 30.0f, 1.0f);

  // Moved 1.6 units off (squared 2.56): still counts as snapped.
  block->body->MovePosition(Vec3(8.4f, 0.5f, 0));
  Steps(3);
  EXPECT_FALSE(block->canSnap);
  // From 7.5 the socket is 2.5 units off, squared 6.25. Release therefore needs more distance than
  // the snap does, which keeps a block at the edge from snapping again and again.
  block->body->MovePosition(Vec3(7.5f, 0.5f, 0));
  Steps(3);
  EXPECT_TRUE(block->canSnap);

  // A block without a socket never snaps.
  auto* loose = With<PushableObject>("loose", Vec3(20, 0.5f, 0));
  Steps(3);
  EXPECT_TRUE(loose->canSnap);
}

TEST_F(StompPropsTest, ReverseGravityHoldsAUnitMassBodyInTheAir) {
  ReverseGravity* rg = nullptr;
  Make("floater", Vec3(0, 5, 0), [&](Object& o) {
    o.AddComponent<SphereCollider>();
    o.AddComponent<Rigidbody>();
    rg = o.AddComponent<ReverseGravity>();
  });
  Physics::setGravity(Vec3(0, -10, 0));
  Steps(50);
  EXPECT_NEAR(Pos(rg).y, 5.0f, 0.01f);
}

TEST_F(StompPropsTest, TriggerActionFiresByDestroyMode) {
  struct Case {
    TriggerAction::DestroyMode mode;
    bool aliveAfterEnter, aliveAfterExit;
  } cases[] = {
      {TriggerAction::DestroyMode::DontDestroy, true, true},
      {TriggerAction::DestroyMode::DestroyOnEnter, false, false},
      {TriggerAction::DestroyMode::DestroyOnExit, true, false},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The position uses the index before the increment and the name the one after: zone 1 at x 0,
    // zone 2 at 20, zone 3 at 40. The gap keeps later walkers out of a zone that outlived its own
    // pass.
    const float x = 20.0f * static_cast<float>(i++);
    const std::string name = "zone " + std::to_string(i);
    int enters = 0, exits = 0;
    Make(name, Vec3(x, 1, 0), [&](Object& o) {
      o.AddComponent<BoxCollider>()->isTrigger = true;
      auto* t = o.AddComponent<TriggerAction>();
      t->destroyMode = c.mode;
      t->enterAction.AddListener([&] { ++enters; });
      t->exitAction.AddListener([&] { ++exits; });
    });
    Box(Vec3(x, -0.5f, 0), Vec3(12, 1, 12));
    // Only a collider tagged "Player" counts.
    auto* other = Walker(Vec3(x - 4, 1.01f, 0), "Untagged");
    auto* player = Walker(Vec3(x - 4, 1.01f, 5));
    other->motor->SetPosition(Vec3(x, 1.01f, 0));
    Steps(3);
    EXPECT_EQ(enters, 0);
    player->motor->SetPosition(Vec3(x, 1.01f, 0));
    Steps(3);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(Alive(name) != nullptr, c.aliveAfterEnter);
    player->motor->SetPosition(Vec3(x - 4, 1.01f, 5));
    Steps(3);
    // A zone destroyed on entry has no exit left to report, while one destroyed on exit still runs
    // its exit action first.
    EXPECT_EQ(exits, c.aliveAfterEnter ? 1 : 0);
    EXPECT_EQ(Alive(name) != nullptr, c.aliveAfterExit);
    if (c.mode == TriggerAction::DestroyMode::DontDestroy) {
      player->motor->SetPosition(Vec3(x, 1.01f, 0));
      Steps(3);
      EXPECT_EQ(enters, 2) << "fires on every entry";
    }
    Destroy(&other->object());
    Destroy(&player->object());
    // Stepped while the counters are still in scope, because the listeners hold references to
    // them.
    Steps(1);
  }
}

TEST_F(StompPropsTest, OnLoadActionRunsOnTheFirstFrameAndMayRemoveItself) {
  int runs = 0;
  Make("loader", Vec3(0.0f), [&](Object& o) {
    auto* a = o.AddComponent<OnLoadAction>();
    a->destroyAfterExecution = true;
    a->loadAction.AddListener([&] { ++runs; });
  });
  Frames(3);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Alive("loader"), nullptr);
}

}  // namespace
