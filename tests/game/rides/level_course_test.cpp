// The rides as placed in the levels: the desert's car takes its ramp, loop and rails to the temple
// road's coin on the gas alone and its cannon, aimed flat, lands the bear on its target; the house's
// paper planes can be boarded where they lie.
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/platform/resources.h"
#include "game/core/coins_manager.h"
#include "game/core/twk_input.h"
#include "game/level/cannon.h"
#include "game/level/paper_plane.h"
#include "game/player/player_controller.h"
#include "game/player/vehicle_controller.h"
#include "support/fixture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace twk::test {
namespace {

using eng::Vec3;

class LevelCourseTest : public RuntimeTest {
 protected:
  void Load(const std::string& scene) {
    eng::Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
    Start(true);
    rt->LoadSceneNow(scene);
    Step(2);
    player = PlayerController::instance.get();
    ASSERT_NE(player, nullptr);
  }
  void Step(int n = 1) { Frames(n, 0.02f); }
  PlayerController* player = nullptr;
};

TEST_F(LevelCourseTest, TheDesertCarTakesItsRampLoopAndRailsToTheTempleRoadCoinOnTheGasAlone) {
  Load("level_3");
  VehicleController* car = rt->FindPath("Car Course/Car")->GetComponent<VehicleController>();
  ASSERT_NE(car, nullptr);
  eng::Object* coin = rt->FindPath("Coins/Coin Temple Road 6");
  ASSERT_NE(coin, nullptr);
  car->EnterVehicle();
  Step();  // getting in drops a frame of input
  QueueKey("W", true);
  float top = 0;
  for (int i = 0; i < 900 && coin->activeSelf(); ++i) {
    Step();
    top = std::max(top, car->transform().position().y);
  }
  EXPECT_GT(top, 38.0f) << "over the loop";
  EXPECT_FALSE(coin->activeSelf()) << "the car did not reach the coin; it is at (" << car->transform().position().x
                                   << ", " << car->transform().position().z << ")";
  EXPECT_TRUE(player->inVehicle);
}

// From a standing start at the spur's corner the gas alone lifts the car off the spur's ramp over
// its pit to the road beyond; the slow fall into it is the runner test's.
TEST_F(LevelCourseTest, TheDesertSpursRampCarriesACarOnTheGasOverItsPit) {
  Load("level_3");
  VehicleController* car = rt->FindPath("Car Course/Car")->GetComponent<VehicleController>();
  eng::Rigidbody* body = car ? car->GetComponent<eng::Rigidbody>() : nullptr;
  ASSERT_TRUE(car && body);
  car->transform().SetPositionAndRotation(Vec3(173, 0.05f, -88), eng::kQuatIdentity);
  eng::Physics::SyncTransforms();
  car->EnterVehicle();
  Step();
  QueueKey("W", true);
  float lowest = 10;
  for (int i = 0; i < 400 && car->transform().position().z < -20; ++i) {
    Step();
    if (car->transform().position().z > -41) lowest = std::min(lowest, car->transform().position().y);
  }
  QueueKey("W", false);
  EXPECT_GT(car->transform().position().z, -20) << "the car is at z " << car->transform().position().z;
  EXPECT_GT(lowest, -1.0f) << "it dropped into the pit";
  EXPECT_TRUE(player->inVehicle);
}

TEST_F(LevelCourseTest, TheDesertCannonAimedFlatLandsTheBearOnItsTarget) {
  Load("level_3");
  Cannon* cannon = rt->FindPath("Car Course/Cannon")->GetComponent<Cannon>();
  eng::Object* target = rt->FindPath("Car Course/Cannon Target");
  ASSERT_TRUE(cannon && target);
  cannon->OnTriggerEnter(*player->capsule.get());
  ASSERT_TRUE(cannon->playerIn);
  Step(80);  // the tilt
  QueueKey("S", true);
  Step(50);
  QueueKey("S", false);
  QueueKey("F", true);
  Step();
  QueueKey("F", false);
  ASSERT_FALSE(cannon->playerIn);
  Step(120);
  const Vec3 p = player->GetMotorPosition(), t = target->transform().position();
  EXPECT_LT(std::hypot(p.x - t.x, p.z - t.z), 6.0f) << "landed at (" << p.x << ", " << p.z << ")";
  EXPECT_TRUE(player->IsGrounded());
}

TEST_F(LevelCourseTest, TheHousePlanesCanBeBoardedWhereTheyLieAndFlownIntoTheRoom) {
  Load("level_4");
  Step(30);  // settled where they lie
  eng::Collider* punch = player->attackTrigger->GetComponent<eng::Collider>();
  ASSERT_NE(punch, nullptr);
  for (const char* name : {"Planes/Paper Plane (stairs)", "Planes/Paper Plane (bedroom)"}) {
    SCOPED_TRACE(name);
    eng::Object* o = rt->FindPath(name);
    ASSERT_NE(o, nullptr);
    PaperPlane* plane = o->GetComponent<PaperPlane>();
    EXPECT_FALSE(plane->CheckForward());
    EXPECT_GT(glm::dot(plane->transform().up(), eng::kVec3Up), 0.9f);
    const Vec3 start = plane->transform().position();
    plane->OnTriggerEnter(*punch);
    ASSERT_TRUE(plane->playerIn);
    Step(20);             // rising
    QueueKey("W", true);  // a dive off the ledge for speed
    Step(15);
    QueueKey("W", false);
    QueueKey("S", true);  // and out of it
    Step(15);
    QueueKey("S", false);
    Step(30);
    EXPECT_TRUE(plane->playerIn) << "the flight ended at " << plane->transform().position().z;
    EXPECT_GT(glm::length(plane->transform().position() - start), 4.0f) << "flown from where it lay";
    EXPECT_TRUE(plane->levelBounds.Contains(plane->transform().position()));
    plane->ExitPlane();
    Step(60);
  }
}

}  // namespace
}  // namespace twk::test
