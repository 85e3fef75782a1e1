// Teleporting the bear with its capsule switched off and on must leave it meeting static triggers
// as before: no entry where it lands clear of them, one entry for each it then walks into.
#include "player_fixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace twk::test {
namespace {

// Counts the bear's entries into the trigger it sits on.
class EntryCount : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    if (other.object().name() == "Player" || other.object().root()->name() == "Player") ++enters;
  }
  int enters = 0;
};

class TeleportTest : public PlayerTest {};

TEST_F(TeleportTest, ATeleportedBearStillSetsOffStaticTriggersItWalksInto) {
  Ground();
  Object* zone = Box(Vec3(0, 1, 12), Vec3(4, 2, 2), 0, "Untagged", true);
  auto* count = zone->AddComponent<EntryCount>();
  ASSERT_NE(Player(Vec3(0, 0.9f, -8)), nullptr);
  ASSERT_TRUE(Settle());
  player->StartRoutine(player->TeleportAndUpdateTriggers(Vec3(0, 0.9f, 4)));
  Step(5);
  EXPECT_NEAR(Pos().z, 4.0f, 0.1f);
  EXPECT_EQ(count->enters, 0) << "a false entry where the bear landed";
  Stick(0, 1);
  for (int i = 0; i < 300 && Pos().z < 16; ++i) Step();
  Stick(0, 0);
  ASSERT_GT(Pos().z, 14.0f) << "the bear never walked through the zone";
  EXPECT_EQ(count->enters, 1);
}

}  // namespace
}  // namespace twk::test
