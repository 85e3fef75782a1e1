// The car: its engine, grip, reverse and brakes measured one physics step at a time on the arena's
// flat road, getting in and every way out, the landing shake, the field of view, the loop's camera
// and the spawner.
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/enemies/enemy_base.h"
#include "game/level/vehicle_spawner.h"
#include "rides_fixture.h"

#include <cmath>

namespace twk::test {
namespace {

using eng::Vec3;

// Each test puts the car into a known state, advances the arena by fixed 0.02 s steps and compares
// the result with a hand-worked number. Most force numbers come from AfterOneStepAt, which
// overwrites the velocity first, so one case's speed does not carry into the next. Trigger tests
// call OnTriggerEnter directly, so nothing has to overlap in the scene.
class VehicleTest : public RideTest {
 protected:
  // The base SetUp has to run first, because it loads the arena and finds the car and body that
  // PlaceCar moves. The five steps let the car settle on the road before anything is measured.
  void SetUp() override {
    RideTest::SetUp();
    PlaceCar(Vec3(0, 0, 100));
    Step(5);
  }
  // Holds a key for long enough that the smoothed input has reached it.
  void Hold(const std::string& key) {
    // The key stays down on return, so the caller must release it before holding the opposite one.
    // Twenty steps are 0.4 s.
    Key(key, true);
    Step(20);
  }
};

TEST_F(VehicleTest, SidewaysGripFallsWithSpeedAndIsATenthWhileBraking) {
  struct Case {
    float speed, grip;
  } cases[] = {{0, 8}, {20, 4.6f}, {40, 1.2f}, {60, 1.2f}};
  // The cases fit a straight line from 8 at rest to 1.2 at top speed, flat beyond it: at 20 of 40,
  // 8 - 6.8 x 0.5 = 4.6.
  for (const Case& c : cases) EXPECT_NEAR(VehicleController::Grip(c.speed, 40), c.grip, 1e-4f) << c.speed;

  // On the road: the sideways part of the velocity loses grip x step of itself each step.
  Drive();
  Hold("W");
  const Vec3 fwd = car->transform().forward(), right = car->transform().right();
  Vec3 v = AfterOneStepAt(fwd * 20.0f + right * 5.0f);
  // Of 5 units/s sideways, one step takes 5 x 4.6 x 0.02 = 0.46; with the brake on it is only
  // 0.046, hence the tighter tolerance below.
  EXPECT_NEAR(5 - glm::dot(v, right), 5 * 4.6f * kStep, 0.03f) << "gas: full grip";
  Key("W", false);
  Hold("S");
  v = AfterOneStepAt(fwd * 20.0f + right * 5.0f);
  EXPECT_TRUE(car->braking);
  EXPECT_NEAR(5 - glm::dot(v, right), 5 * 4.6f * 0.1f * kStep, 0.01f) << "braking: a tenth";
}

TEST_F(VehicleTest, TheEnginePushesAtSevenTimesTheThrottleUpToTopSpeed) {
  Drive();
  Hold("W");
  // One step of full gas adds 7 x 0.02 = 0.14. The speeds 39 and 40.5 sit on either side of the
  // top speed of 40, where the push stops.
  struct Case {
    float speed, gain;
  } cases[] = {{10, 7 * kStep}, {39, 7 * kStep}, {40.5f, 0}};
  const Vec3 fwd = car->transform().forward();
  for (const Case& c : cases) {
    const Vec3 v = AfterOneStepAt(fwd * c.speed);
    EXPECT_NEAR(glm::dot(v, fwd) - c.speed, c.gain, 0.01f) << "at " << c.speed;
  }
  EXPECT_FALSE(car->braking);
  EXPECT_EQ(car->directionSign, 1);
}

TEST_F(VehicleTest, ReversingPushesAtHalfForceUpToAQuarterOfTopSpeedAndInvertsTheSteering) {
  Drive();
  Hold("S");
  const Vec3 fwd = car->transform().forward();
  // Half force gives 3.5 x 0.02 = 0.07 a step, and 9.5 and 10.5 straddle the limit of 40 / 4 = 10.
  struct Case {
    float speed, gain;
  } cases[] = {{5, 3.5f * kStep}, {9.5f, 3.5f * kStep}, {10.5f, 0}};
  for (const Case& c : cases) {
    const Vec3 v = AfterOneStepAt(-fwd * c.speed);
    EXPECT_EQ(car->directionSign, -1) << c.speed;
    // The same key brakes a car rolling forward, so what tells reverse from braking here is the
    // direction of travel.
    EXPECT_FALSE(car->braking) << c.speed;
    EXPECT_NEAR(-glm::dot(v, fwd) - c.speed, c.gain, 0.01f) << "backward at " << c.speed;
  }

  // Steering right turns the car right going forward and left going backward.
  Hold("D");
  // The twenty steps of Hold may already have set the car turning. Clearing the spin leaves only
  // what the next step adds, so its sign shows the steering. D stays down for both halves.
  body->setAngularVelocity(Vec3(0.0f));
  AfterOneStepAt(-fwd * 5.0f);
  EXPECT_LT(body->angularVelocity().y, -0.05f) << "backward";
  Key("S", false);
  Hold("W");
  body->setAngularVelocity(Vec3(0.0f));
  AfterOneStepAt(fwd * 5.0f);
  EXPECT_GT(body->angularVelocity().y, 0.05f) << "forward";
}

TEST_F(VehicleTest, BrakingDoublesTheForceLightsTheLampsLocksTheWheelsAndSmokes) {
  Drive();
  eng::MeshRenderer* lights = car->brakeLights.get();
  ASSERT_NE(lights, nullptr);
  Hold("W");
  AfterOneStepAt(car->transform().forward() * 20.0f);
  EXPECT_EQ(lights->material()->color(), eng::Color(0, 0, 0, 1));
  Key("W", false);
  Hold("S");
  // The heading is read again because the car has been moving under the held keys since the last
  // measurement.
  const Vec3 fwd = car->transform().forward();
  body->setVelocity(fwd * 20.0f);
  // Sampled just before the step, so any turn of the wheels during it would show up as a
  // difference.
  const float spin = car->wheelsRot;
  const Vec3 v = AfterOneStepAt(fwd * 20.0f);
  EXPECT_TRUE(car->braking);
  EXPECT_NEAR(20 - glm::dot(v, fwd), 14 * kStep, 0.01f) << "twice the engine's force, backward";
  EXPECT_EQ(lights->material()->color(), eng::Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(car->wheelsRot, spin) << "the wheels lock";
  EXPECT_GE(car->skidParticles->rateOverTime, 10.0f);

  Key("S", false);
  Step(30);
  EXPECT_FALSE(car->braking);
  EXPECT_EQ(lights->material()->color(), eng::Color(0, 0, 0, 1));
}

TEST_F(VehicleTest, AParkedCarStopsAtOnce) {
  const Vec3 v = AfterOneStepAt(Vec3(0, 0, 15));
  // Nobody has entered the car, so this is the driverless brake at work. Only x and z are
  // compared, which keeps vertical motion out of the check.
  EXPECT_LT(std::hypot(v.x, v.z), 0.05f) << "a parked car's brake takes the whole velocity";
  EXPECT_TRUE(car->antiSlideActive);
}

TEST_F(VehicleTest, TheAttackGetsInOnlyASecondAfterTheLastExitAndNotDuringACinematic) {
  eng::Object* attack = player->attackTrigger.get();
  ASSERT_NE(attack, nullptr);
  eng::Collider* hit = attack->GetComponent<eng::Collider>();
  ASSERT_NE(hit, nullptr);

  car->OnTriggerEnter(*hit);
  ASSERT_TRUE(player->inVehicle);
  EXPECT_EQ(player->transform().parent(), car->transform().GetChild(0)) << "seated";
  EXPECT_FALSE(car->enterTrigger->enabled());
  Step(3);
  Tap("F");
  ASSERT_FALSE(player->inVehicle) << "the attack gets out";
  EXPECT_TRUE(car->enterTrigger->enabled());

  Step(40);  // 0.8 s
  car->OnTriggerEnter(*hit);
  EXPECT_FALSE(player->inVehicle) << "within a second of the exit";
  // With the 40 steps before, this makes at least 1.1 s since the exit, so the wait is over and
  // the cinematic alone can refuse the next attempt.
  Step(15);
  CinematicManager::instance->isRunning = true;
  car->OnTriggerEnter(*hit);
  EXPECT_FALSE(player->inVehicle) << "during a cinematic";
  CinematicManager::instance->isRunning = false;
  car->OnTriggerEnter(*hit);
  EXPECT_TRUE(player->inVehicle);
}

TEST_F(VehicleTest, EveryWayOutPutsTheDriverBesideTheCar) {
  struct Case {
    const char* what;
    Vec3 pos;
    float roll;  // degrees about the car's forward
    bool knocked;
  } cases[] = {
      {"falling below -25", Vec3(0, -30, 100), 0, false},
      {"upside down on the road", Vec3(0, 1.0f, 100), 180, true},
      {"under the pool's surface", Vec3(40, 0, 30), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case leaves the car wherever it ended up, so each case starts again from the
    // road.
    PlaceCar(Vec3(0, 0, 100));
    Step(60);  // past the re-entry second
    Drive();
    car->transform().SetPositionAndRotation(c.pos, eng::AngleAxis(c.roll, eng::kVec3Forward));
    // The transform was moved by hand, and physics has to be told the new pose before the next
    // step tests it.
    eng::Physics::SyncTransforms();
    Step(3);
    EXPECT_FALSE(player->inVehicle);
    EXPECT_FALSE(car->playerInVehicle);
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_EQ(player->isKnocked, c.knocked);
    if (c.roll != 0) {
      EXPECT_GT(glm::dot(car->transform().up(), eng::kVec3Up), 0.99f) << "set upright";
    }
  }
}

TEST_F(VehicleTest, AnEnemyIsBeatenAtSpeedAndThrowsTheDriverOutWhenSlow) {
  // The rabbit stands some 50 units from the car, so the only contacts are the ones the test hands
  // over itself.
  eng::Object* rabbit = rt->Instantiate("Rabbit", Vec3(20, 0.46f, 150), eng::kQuatIdentity);
  ASSERT_NE(rabbit, nullptr);
  EnemyBase* enemy = rabbit->GetComponent<EnemyBase>();
  ASSERT_NE(enemy, nullptr);
  eng::Collider* part = rabbit->transform().Find("Attack Trigger")->object().GetComponent<eng::Collider>();
  ASSERT_NE(part, nullptr);
  Step();

  Drive();
  body->setVelocity(car->transform().forward() * 15.0f);
  car->OnTriggerEnter(*part);
  EXPECT_FALSE(player->inVehicle) << "15 units/s is too slow";
  EXPECT_FALSE(enemy->dead);

  Step(60);
  Drive();
  body->setVelocity(car->transform().forward() * 25.0f);
  car->OnTriggerEnter(*part);
  EXPECT_TRUE(player->inVehicle);
  EXPECT_TRUE(enemy->dead) << "25 units/s beats it";

  // Something tagged "Enemy" with no enemy behind it is passed by.
  eng::Object* odd = rt->CreateObject("Odd");
  odd->setTag("Enemy");
  // The collider sits on a child, as the rabbit's attack trigger does, so the tagged parent is
  // there but carries no EnemyBase.
  eng::Object* oddPart = rt->CreateObject("Part", odd);
  auto* box = oddPart->AddComponent<eng::BoxCollider>();
  body->setVelocity(car->transform().forward() * 25.0f);
  car->OnTriggerEnter(*box);
  EXPECT_TRUE(player->inVehicle);
}

TEST_F(VehicleTest, ALandingAfterAFallShakesTheScreenByTheFallSpeed) {
  Drive();
  PlaceCar(Vec3(0, 12, 100));
  Step(20);  // 0.4 s in the air
  body->setVelocity(Vec3(0, -30, 0));
  for (int i = 0; i < 30 && !car->isGrounded; ++i) {
    // Setting the speed again before each step keeps gravity from adding to it, so the car lands
    // at 30. Thirty steps of 0.6 cover 18 units, more than the drop of 12.
    body->setVelocity(Vec3(0, -30, 0));
    Step();
  }
  ASSERT_TRUE(car->isGrounded);
  ASSERT_TRUE(cams->shakeRoutine().running());
  eng::VirtualCamera* live = cams->brain->activeVirtualCamera();
  eng::CameraNoise* noise = CameraManager::GetNoiseComponent(live);
  ASSERT_NE(noise, nullptr);
  EXPECT_NEAR(noise->amplitudeGain, 2.4f, 0.1f) << "fall speed 30 x 0.02, times 4";
}

TEST_F(VehicleTest, TheFieldOfViewWidensWithSpeedAndComesBackOnExit) {
  struct Case {
    float speed, fov;
  } cases[] = {{0, 60}, {20, 75}, {40, 90}};
  for (const Case& c : cases) EXPECT_NEAR(VehicleController::DrivingFov(c.speed, 40), c.fov, 1e-4f);
  Drive();
  Hold("W");
  AfterOneStepAt(car->transform().forward() * 20.0f);
  // The expected value uses the speed after the step, since the engine has already added to the 20
  // set before it.
  EXPECT_NEAR(FreeFov(), 60 + 30 * glm::length(body->velocity()) / 40, 0.5f);
  car->ExitVehicle();
  // No step runs between the exit and this check, so ExitVehicle itself must restore the view.
  EXPECT_FLOAT_EQ(FreeFov(), 60);
}

TEST_F(VehicleTest, ALoopHoldsTheCarOverTheTopWithTheWaitCameraAndLetsItOutOnTheExitLane) {
  PlaceCar(Vec3(-20, 0, 60));
  Drive();
  Key("W", true);
  body->setVelocity(Vec3(0, 0, 30));
  bool sawCamera = false;
  float top = 0;
  // Reaching z 125 is not enough to stop: the car must also have climbed above 30. One that misses
  // the loop runs out the 400 steps, 8 s, and fails on the height.
  for (int i = 0; i < 400 && !(top > 30 && car->transform().position().z > 125); ++i) {
    Step();
    // Latched, because the wait camera must be off again by the time the loop ends.
    sawCamera = sawCamera || CinematicOn();
    top = std::max(top, car->transform().position().y);
  }
  EXPECT_TRUE(sawCamera) << "the wait camera while in the loop";
  EXPECT_GT(top, 38.0f) << "over the top of the loop (radius 20)";
  EXPECT_GT(car->transform().position().z, 125.0f) << "and out of it";
  EXPECT_NEAR(car->transform().position().x, -14, 2.5f) << "on the exit lane (5 wide)";
  EXPECT_GT(glm::dot(car->transform().up(), eng::kVec3Up), 0.95f) << "on its wheels";
  EXPECT_FALSE(CinematicOn()) << "back to the free camera";
  EXPECT_TRUE(player->inVehicle);
}

TEST_F(VehicleTest, TheSpawnerBringsTheLastCarDrivenBeforeIt) {
  VehicleSpawner* spawner = Find("Vehicle Spawner")->GetComponent<VehicleSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->vehicle.get(), nullptr);
  Drive();
  EXPECT_EQ(spawner->vehicle.get(), &car->object());
  car->ExitVehicle();
  Step();  // the bear is "Player" again from the next step
  // A moving car makes the final zero meaningful. No step follows, so the spawner has to clear the
  // velocity, not the parked car's brake.
  body->setVelocity(Vec3(5, 0, 5));
  eng::Collider* bear = player->capsule.get();
  spawner->OnTriggerEnter(*bear);
  const eng::Transform& s = spawner->transform();
  EXPECT_LT(glm::length(car->transform().position() - (s.position() + s.forward() * 3.0f + s.up())), 1e-3f);
  EXPECT_LT(eng::Angle(car->transform().rotation(), s.rotation()), 0.01f);
  EXPECT_EQ(body->velocity(), Vec3(0.0f));
}

}  // namespace
}  // namespace twk::test
