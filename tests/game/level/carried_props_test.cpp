// Props the bear carries: the pull toward the bear, the drop when it falls behind, the socket and
// the hands on the handles, with the real player at the 0.02 s step.
#include "engine/physics/physics.h"
#include "game/level/grabbable_object.h"
#include "tests/game/player/player_fixture.h"

using namespace eng;
using twk::test::kStep;

namespace {

// Puts a settled bear on the ground and crates into its hands. Positions are relative to the bear,
// so the distances in the tests hold wherever it comes to rest.
class CarriedPropTest : public twk::test::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    Ground();
    Player();
    ASSERT_TRUE(Settle());
  }
  // A weightless crate `offset` from the bear with its two handles, in the bear's hands.
  GrabbableObject* Carried(const Vec3& offset, Object* socket = nullptr) {
    Object* o = rt->CreateObject("Crate");
    // Kept switched off while it is put together, so that body, handles and socket are in place
    // before the grab component first runs.
    o->SetActive(false);
    o->setLayer(13);
    o->transform().setPosition(Pos() + offset);
    o->AddComponent<SphereCollider>()->radius = 0.2f;
    o->AddComponent<Rigidbody>()->useGravity = false;
    // The order matters: the handle at -0.3 becomes child 0 and the one at +0.3 child 1, matching
    // hands 0 and 1.
    for (float side : {-0.3f, 0.3f}) rt->CreateObject("Handle", o)->transform().setLocalPosition(Vec3(side, 0.2f, 0));
    auto* crate = o->AddComponent<GrabbableObject>();
    crate->snapTarget = socket;
    o->SetActive(true);
    Step();
    player->GrabObject(crate);
    return crate;
  }
  static Rigidbody& Body(GrabbableObject* c) { return *c->GetComponent<Rigidbody>(); }
  // The bear lets go before the crate is destroyed, and the step lets the removal take effect
  // before the next crate is made.
  void Release(GrabbableObject* c) {
    player->GrabObject(nullptr);
    Destroy(&c->object());
    Step();
  }
};

TEST_F(CarriedPropTest, PulledTowardTheBearBeyondItsReachAndDroppedWhenFarBehind) {
  struct Row {
    float distance;
    bool pulled, kept;
  };
  // Squared distances: 4 is inside the reach of 5 (no pull), 9 is pulled, 36 is past 30 (dropped).
  for (Row r : {Row{2, false, true}, Row{3, true, true}, Row{6, true, false}}) {
    GrabbableObject* crate = Carried(Vec3(r.distance, 0, 0));
    Step();
    const Vec3 v = Body(crate).velocity();
    // One step's worth of speed: at distance 3 it is -5 * 3 * 0.02 = -0.3. At 6 the crate is still
    // pulled, to -0.6, in the very step that drops it.
    if (r.pulled) EXPECT_NEAR(v.x, -5 * r.distance * kStep, 0.02f) << r.distance << ": 5 x the offset, as an acceleration";
    else EXPECT_NEAR(glm::length(v), 0.0f, 1e-4f) << r.distance;
    EXPECT_EQ(crate->isGrabed, r.kept) << r.distance;
    EXPECT_EQ(player->grabbedObject.get() == crate, r.kept) << r.distance;
    // Carrying moves the crate to layer 10, and dropping restores its own 13.
    EXPECT_EQ(crate->object().layer(), r.kept ? 10 : 13) << r.distance;
    Release(crate);
  }
}

TEST_F(CarriedPropTest, DroppedExactlyIntoItsSocketWithNoMotionLeft) {
  Object* socket = rt->CreateObject("Socket");
  socket->transform().SetPositionAndRotation(Pos() + Vec3(4, 0.5f, 0), AngleAxis(30, kVec3Up));
  GrabbableObject* crate = Carried(Vec3(3, 0, 0), socket);  // 1.1 from the socket: squared 1.25
  Step();
  EXPECT_FALSE(crate->isGrabed);
  EXPECT_FALSE(player->grabbedObject);
  // Ten more steps show that it stays in place; leftover speed would carry a weightless crate
  // away.
  Step(10);
  EXPECT_LT(glm::distance(crate->transform().position(), socket->transform().position()), 1e-4f);
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_GT(std::fabs(glm::dot(crate->transform().rotation(), socket->transform().rotation())), 0.9999f);
  EXPECT_LT(glm::length(Body(crate).velocity()), 1e-4f);
  EXPECT_LT(glm::length(Body(crate).angularVelocity()), 1e-4f);
}

TEST_F(CarriedPropTest, HandsHoldTheHandlesWhileCarriedOnly) {
  GrabbableObject* crate = Carried(Vec3(1.5f, 0.3f, 0));
  Step(3);
  // Children 3 and 4 of the model are the hands.
  Object* model = player->object().child(0);
  for (int hand = 0; hand < 2; ++hand)
    EXPECT_LT(glm::distance(model->child(3 + hand)->transform().position(), crate->object().child(hand)->transform().position()),
              1e-4f)
        << "hand " << hand;
  player->GrabObject(nullptr);
  // Moving the crate 3 up separates hands that follow it from hands that merely rest nearby.
  crate->transform().Translate(Vec3(0, 3, 0), true);
  Step(3);
  EXPECT_GT(glm::distance(model->child(3)->transform().position(), crate->object().child(0)->transform().position()), 1.0f)
      << "a dropped object no longer leads the hands";
}

}  // namespace
