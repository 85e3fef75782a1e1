// Teleport zones (on foot, by car, refused), the cave zone's lighting and the ball's grace second.
#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/teleport_manager.h"
#include "game/core/health_manager.h"
#include "game/level/props/ball_physics.h"
#include "game/level/teleport_trigger.h"
#include "game/level/underground_fx.h"
#include "game/player/player_controller.h"
#include "game/player/vehicle_controller.h"
#include "tests/game/core/game_scene.h"

#include <algorithm>
#include <functional>

using namespace eng;
using twk::test::GameSceneTest;
using twk::test::LogCapture;

namespace {

// Calls the zones' enter and exit handlers directly in a loaded level and checks what they change
// at once and what changes after time has run. The teleport tests share one path: a zone accepts
// or refuses the collider, TeleportManager runs a single wipe, and the player is at the target
// when the wipe is over. The cave tests follow the sun, the snow and the camera's far plane, and
// the ball tests follow the player's list of ignored colliders. The managers and the player are
// shared instances, so a loop that changes them puts them back before its next pass.
class ZonesTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    Scene("level_1",
          R"({"name": "Teleport", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
               {"type": "TeleportTrigger", "playerPos": [10, 0, 0], "cameraPos": [10, 5, -5]}]},
             {"name": "Other Teleport", "position": [0, 0, 40], "components": [{"type": "BoxCollider", "isTrigger": true},
               {"type": "TeleportTrigger", "playerPos": [-10, 0, 0]}]},
             {"name": "Car", "tag": "Vehicle", "position": [0, 0, 20], "components": [{"type": "Rigidbody", "useGravity": false},
               {"type": "BoxCollider"}, {"type": "VehicleController"}]},
             {"name": "Parked Car", "tag": "Vehicle", "position": [5, 0, 20], "components": [{"type": "Rigidbody", "useGravity": false},
               {"type": "BoxCollider"}, {"type": "VehicleController"}]},
             {"name": "Sun", "components": [{"type": "Light"}]},
             {"name": "Snow", "components": [{"type": "ParticleSystem"}]},
             {"name": "Cave", "position": [0, 0, -40], "components": [{"type": "BoxCollider", "isTrigger": true},
               {"type": "UndergroundFX", "renderDistance": 60}]})");
    Play("level_1");
    player = PlayerController::instance.get();
    ASSERT_NE(player, nullptr);
    player->object().setTag("Player");
    // ColliderOf("Player") has to find a collider to pass to the handlers; as a trigger it
    // overlaps things without pushing them.
    player->object().AddComponent<SphereCollider>()->isTrigger = true;
  }
  // These lookups dereference the path's object unchecked, so the name must be one that the loaded
  // level holds.
  TeleportTrigger* Zone(const std::string& name) const { return Path(name)->GetComponent<TeleportTrigger>(); }
  Collider& ColliderOf(const std::string& name) const { return *Path(name)->GetComponent<Collider>(); }
  Rigidbody* Body(const std::string& name) const { return Path(name)->GetComponent<Rigidbody>(); }
  bool Teleporting() const { return TeleportManager::Instance()->IsTeleporting(); }
  void Drive(const std::string& car) {
    player->inVehicle = true;
    player->lastVehicle = Path(car);
  }

  PlayerController* player = nullptr;
};

TEST_F(ZonesTest, PlayerWalkingInIsMovedBehindTheWipe) {
  int actions = 0;
  Zone("Teleport")->onTeleportAction.AddListener([&] { ++actions; });
  Zone("Teleport")->OnTriggerEnter(ColliderOf("Player"));
  EXPECT_TRUE(Teleporting());
  Seconds(1.2f);
  EXPECT_FALSE(Teleporting());
  EXPECT_EQ(actions, 1);
  EXPECT_NEAR(glm::distance(player->transform().position(), Vec3(10, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(ZonesTest, DrivenCarIsStoppedAndThePlayerTeleported) {
  Drive("Car");
  Body("Car")->setVelocity(Vec3(0, 0, 8));
  Body("Car")->setAngularVelocity(Vec3(0, 2, 0));
  Zone("Teleport")->OnTriggerEnter(ColliderOf("Car"));
  EXPECT_TRUE(Teleporting());
  // Checked before any time runs: the car must stop inside the handler, not when the wipe ends.
  EXPECT_EQ(Body("Car")->velocity(), Vec3(0.0f));
  EXPECT_EQ(Body("Car")->angularVelocity(), Vec3(0.0f));
  Seconds(1.2f);
  EXPECT_NEAR(glm::distance(player->transform().position(), Vec3(10, 0, 0)), 0.0f, 1e-4f);
}

// Every refusal leaves the car moving and starts nothing: no ejection before a refused teleport.
TEST_F(ZonesTest, CarEntriesThatMustNotTeleportLeaveTheCarAlone) {
  struct Case {
    const char* what;
    // driving and driven describe the player's state; entering is the car whose collider reaches
    // the zone, which may be another one.
    bool driving;
    const char* driven;
    const char* entering;
    bool busy;   // another wipe already runs
    bool dead;
  };
  const Case cases[] = {
      {"an empty car", false, "Car", "Car", false, false},
      {"a car other than the driven one", true, "Car", "Parked Car", false, false},
      {"a wipe already running", true, "Car", "Car", true, false},
      {"a dead player", true, "Car", "Car", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seconds(1.5f);  // any earlier wipe is over
    ASSERT_FALSE(Teleporting());
    player->inVehicle = c.driving;
    player->lastVehicle = Path(c.driven);
    HealthManager::instance->isPlayerDead = c.dead;
    int earlier = 0;
    // This wipe has a callback and no target position. Its count must still reach 1, which shows
    // that the refused entry did not replace or cancel it, and the player must stay put even here.
    if (c.busy) TeleportManager::Instance()->TeleportPlayer(TeleportParameters([&] { ++earlier; }));
    const Vec3 before = player->transform().position();
    Body(c.entering)->setVelocity(Vec3(0, 0, 8));
    // Captured from here on, so that the zone's own attempt is what gets examined. The warning is
    // expected in the busy case alone; the other refusals log no such line.
    LogCapture logs;
    Zone("Teleport")->OnTriggerEnter(ColliderOf(c.entering));
    EXPECT_EQ(Body(c.entering)->velocity(), Vec3(0, 0, 8));
    EXPECT_EQ(logs.Contains("Multiple teleporters!!!"), c.busy);
    EXPECT_EQ(Teleporting(), c.busy);
    Seconds(1.2f);
    EXPECT_EQ(player->transform().position(), before);
    EXPECT_EQ(earlier, c.busy ? 1 : 0);
    HealthManager::instance->isPlayerDead = false;
    Body(c.entering)->setVelocity(Vec3(0.0f));
  }
}

TEST_F(ZonesTest, SecondTeleportInTheSameMomentIsRefused) {
  LogCapture logs;
  // The first call wins: its target is x 10, the refused one's is x -10, so the end position tells
  // them apart.
  Zone("Teleport")->TeleportPlayer();
  Zone("Other Teleport")->TeleportPlayer();
  EXPECT_TRUE(logs.Contains("Multiple teleporters!!!"));
  Seconds(1.2f);
  EXPECT_NEAR(glm::distance(player->transform().position(), Vec3(10, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(ZonesTest, RelativeTargetsTurnWithTheZone) {
  TeleportTrigger* z = Zone("Other Teleport");
  // A quarter turn about the up axis takes +z to +x and +x to -z. The player offset (0, 0, 4)
  // becomes (4, 0, 0), plus the zone's (1, 2, 3) gives (5, 2, 3); the camera offset (2, 1, 0)
  // becomes (0, 1, -2) and lands at (1, 3, 1).
  z->transform().SetPositionAndRotation(Vec3(1, 2, 3), glm::angleAxis(glm::radians(90.0f), kVec3Up));
  z->playerPos = Vec3(0, 0, 4);
  z->cameraPos = Vec3(2, 1, 0);
  EXPECT_EQ(z->PlayerTarget(), Vec3(0, 0, 4)) << "absolute by default";
  z->absolute = false;
  EXPECT_NEAR(glm::distance(z->PlayerTarget(), Vec3(5, 2, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(z->CameraTarget(), Vec3(1, 3, 1)), 0.0f, 1e-5f);
}

class CaveTest : public ZonesTest {
 protected:
  UndergroundFX* Cave() const { return Path("Cave")->GetComponent<UndergroundFX>(); }
  Light* Sun() const { return Path("Sun")->GetComponent<Light>(); }
  float FarClip() const { return CameraManager::Instance()->playerVCam->farClipPlane; }
  void Enter(bool enter) {
    if (enter) Cave()->OnTriggerEnter(ColliderOf("Player"));
    else Cave()->OnTriggerExit(ColliderOf("Player"));
  }
};

TEST_F(CaveTest, PlainAndShadowOnlyZonesSwitchTheSunTheSnowAndTheFarPlane) {
  ASSERT_EQ(Cave()->sun(), Sun());
  auto* snow = Path("Snow")->GetComponent<ParticleSystem>();
  ASSERT_TRUE(snow->isPlaying());
  EXPECT_FLOAT_EQ(Cave()->defaultDistance, CameraManager::Instance()->defaultFarClipPlane);
  Enter(true);
  EXPECT_FALSE(Sun()->enabled());
  EXPECT_FALSE(snow->isPlaying());
  EXPECT_FLOAT_EQ(FarClip(), 60.0f);
  Enter(false);
  EXPECT_TRUE(Sun()->enabled());
  EXPECT_TRUE(snow->isPlaying());
  EXPECT_FLOAT_EQ(FarClip(), Cave()->defaultDistance);

  Cave()->disableShadowsOnly = true;
  Sun()->shadows = LightShadows::Soft;
  Enter(true);
  EXPECT_TRUE(Sun()->enabled());
  EXPECT_EQ(Sun()->shadows, LightShadows::None);
  Enter(false);
  EXPECT_EQ(Sun()->shadows, LightShadows::Soft);

  // Another collider does nothing.
  Cave()->OnTriggerEnter(ColliderOf("Car"));
  EXPECT_FLOAT_EQ(FarClip(), Cave()->defaultDistance);
}

TEST_F(CaveTest, FadeDimsTheSunOverHalfASecondThenSwitchesItOff) {
  Cave()->smoothTransition = true;
  Enter(true);
  Seconds(0.25f);
  EXPECT_TRUE(Sun()->enabled());
  // Half of the half-second fade, from an intensity of 1.
  EXPECT_NEAR(Sun()->intensity, 0.5f, 0.05f);
  Seconds(0.35f);
  EXPECT_FALSE(Sun()->enabled());
  Enter(false);
  EXPECT_TRUE(Sun()->enabled());
  Seconds(0.6f);
  EXPECT_TRUE(Sun()->enabled());
  EXPECT_GT(Sun()->intensity, 0.9f);
}

// Leaving before the entry's fade is done: the entry's fade must not put the sun out afterwards.
TEST_F(CaveTest, LeavingDuringTheEntryFadeKeepsTheSunOn) {
  Cave()->smoothTransition = true;
  Enter(true);
  Seconds(0.2f);
  // 0.2 s into a 0.5 s fade. The second that follows runs well past the moment when the entry's
  // fade would have switched the sun off.
  Enter(false);
  Seconds(1.0f);
  EXPECT_TRUE(Sun()->enabled());
  EXPECT_GT(Sun()->intensity, 0.9f);
}

class BallTest : public ZonesTest {
 protected:
  Object* Ball() {
    Object* o = rt->CreateObject("Ball");
    // Inactive while it is put together, so it goes live with position, collider and body in
    // place.
    o->SetActive(false);
    o->transform().setPosition(Vec3(0, 5, 60));
    o->AddComponent<SphereCollider>();
    o->AddComponent<Rigidbody>()->useGravity = false;
    o->AddComponent<BallPhysics>();
    o->SetActive(true);
    return o;
  }
  // Dead handles are counted too, so a zero also means that no entry of a destroyed collider is
  // left behind.
  long Ignored(const Object* ball) const {
    return std::count_if(player->ignoredColliders.begin(), player->ignoredColliders.end(),
                         [&](const Handle<Collider>& h) { return !h || &h->object() == ball; });
  }
};

TEST_F(BallTest, NewBallSkipsThePlayerForOneSecond) {
  Object* ball = Ball();
  EXPECT_EQ(Ignored(ball), 1);
  Seconds(0.9f);
  EXPECT_EQ(Ignored(ball), 1);
  Seconds(0.2f);
  EXPECT_EQ(Ignored(ball), 0);
}

TEST_F(BallTest, BallDestroyedWithinItsFirstSecondLeavesNoIgnoreEntry) {
  Object* ball = Ball();
  // Minus the ball's own entry, which is in the list as soon as the ball is active.
  const std::size_t others = player->ignoredColliders.size() - 1;
  Seconds(0.3f);
  Destroy(ball);
  // One frame carries the destruction out, and the entry must go with it rather than at the end of
  // the second. The further wait passes that end, 1.3 s after creation, where nothing else may be
  // removed.
  Frames(1, kDt);
  EXPECT_EQ(player->ignoredColliders.size(), others);
  Seconds(1.0f);
  EXPECT_EQ(player->ignoredColliders.size(), others);
}

}  // namespace
