// The camera rig: the priority table of its cameras, the shake (also on a rig camera without
// noise), the death camera, cameras switched before the first frame, and the camera zones.
#include "engine/math/math.h"
#include "engine/render/components.h"
#include "game/camera/fix_camera.h"
#include "game/camera/inerior_camera_offset.h"
#include "game/camera/skybox_camera.h"
#include "game/camera/tower_camera.h"
#include "game/camera/vureze_camera.h"
#include "game/camera/wait_camera.h"
#include "tests/game/camera/camera_scene.h"

#include <functional>

using namespace eng;
using twk::test::CameraSceneTest;

namespace {

// Finds the rig's cameras by name, so a test can read one whether it is live or not.
class CameraRigTest : public CameraSceneTest {
 protected:
  VirtualCamera* Vcam(const char* name) const { return rt->FindPath(std::string("Camera Rig/") + name)->GetComponent<VirtualCamera>(); }
  bool On(const char* name) const { return Vcam(name)->object().activeSelf(); }
  Transform& PlayerT() const { return player->transform(); }
};

TEST_F(CameraRigTest, TheHighestCameraSwitchedOnIsLive) {
  Build();
  Frames(1, kDt);
  VurezeCamera* companion = rt->FindPath("Camera Rig/Vureze Camera")->GetComponent<VurezeCamera>();
  Object* target = rt->CreateObject("Target");
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* live;
  };
  // The steps build on each other: each starts from the cameras the previous one left on. Once
  // death and cinematic are off, focus at 90 beats fixed at 80; clearing those two leaves the
  // companion at 20.
  const Step steps[] = {
      {"only the free camera at start", [] {}, "Player Camera"},
      {"companion over free", [&] { companion->EnableCamera(true); }, "Vureze Camera"},
      {"fixed over companion", [&] { mgr->EnableFixedVcam(true); }, "Fixed Camera"},
      {"cinematic over fixed", [&] { mgr->EnableCinematicVcam(true); }, "Wait Camera"},
      {"focus stays under cinematic", [&] { mgr->SetFocusCamTarget(&target->transform()); }, "Wait Camera"},
      {"death over everything", [&] { mgr->EnableDeathCam(true); }, "Death Camera"},
      {"death off: cinematic", [&] { mgr->EnableDeathCam(false); }, "Wait Camera"},
      {"cinematic off: focus", [&] { mgr->EnableCinematicVcam(false); }, "Focus Camera"},
      {"focus off: fixed", [&] { mgr->SetFocusCamTarget(nullptr); }, "Fixed Camera"},
      {"fixed cleared twice stays off", [&] { mgr->SetFixedCamTarget(nullptr); mgr->SetFixedCamTarget(nullptr); }, "Vureze Camera"},
      {"companion off", [&] { companion->EnableCamera(false); }, "Player Camera"},
      {"reset leaves the free camera", [&] { mgr->SetFixedCamTarget(&target->transform()); mgr->EnableDeathCam(true); mgr->EnableCinematicVcam(true); mgr->ResetCameras(); }, "Player Camera"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    // One frame lets the brain pick its camera from the new priorities before the name is read.
    Frames(1, kDt);
    EXPECT_EQ(LiveName(), s.live);
  }

  // The numbers: on with its priority, off with 0 and deactivated.
  struct Prio {
    const char* camera;
    std::function<void(bool)> set;
    int priority;
  };
  const Prio table[] = {
      {"Vureze Camera", [&](bool on) { companion->EnableCamera(on); }, 20},
      {"Fixed Camera", [&](bool on) { mgr->EnableFixedVcam(on); }, 80},
      {"Focus Camera", [&](bool on) { mgr->SetFocusCamTarget(on ? &target->transform() : nullptr); }, 90},
      {"Wait Camera", [&](bool on) { mgr->EnableCinematicVcam(on); }, 100},
      {"Death Camera", [&](bool on) { mgr->EnableDeathCam(on); }, 200},
  };
  // Rows run one after another and each ends switched off, so no row sees another's camera.
  for (const Prio& p : table) {
    SCOPED_TRACE(p.camera);
    p.set(true);
    EXPECT_TRUE(On(p.camera));
    EXPECT_EQ(Vcam(p.camera)->priority, p.priority);
    p.set(false);
    EXPECT_FALSE(On(p.camera));
    EXPECT_EQ(Vcam(p.camera)->priority, 0);
  }
  EXPECT_TRUE(On("Player Camera"));
  // Below 20, the lowest priority in the table, so the free camera can stay on all the time and
  // still give way to any of those cameras.
  EXPECT_LT(Vcam("Player Camera")->priority, 20);

  // What the special cameras aim at.
  mgr->EnableFixedVcam(true);
  EXPECT_EQ(Vcam("Fixed Camera")->LookAt(), &PlayerT());
  mgr->SetFocusCamTarget(&target->transform());
  // The focus camera stays with the player while it looks at the target; the two must not be
  // swapped.
  EXPECT_EQ(Vcam("Focus Camera")->Follow(), &PlayerT());
  EXPECT_EQ(Vcam("Focus Camera")->LookAt(), &target->transform());
  mgr->SetFixedCamTarget(nullptr);
  EXPECT_EQ(Vcam("Fixed Camera")->LookAt(), nullptr);
}

TEST_F(CameraRigTest, TheDeathCameraLooksDownOnThePlayerFromItsBackRight) {
  Build(Vec3(2.0f, 0.0f, 5.0f));
  PlayerT().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
  Frames(1, kDt);
  mgr->EnableDeathCam(true);
  VirtualCamera* death = Vcam("Death Camera");
  // The seat is 3 units along each of the player's own axes. A yaw of 90 turns the offset (3, 3,
  // 3) into (3, 3, -3), so with the player at (2, 0, 5) the camera belongs at (5, 3, 2).
  const Vec3 from = PlayerT().position() + PlayerT().rotation() * Vec3(3.0f);
  const Vec3 expect = SafeNormalize(PlayerT().position() - from);
  // The aim is set by the call itself, with no further frame run. The dot product of two unit
  // vectors is 1 when they point the same way.
  EXPECT_NEAR(glm::dot(death->transform().forward(), expect), 1.0f, 1e-5f);
  EXPECT_EQ(death->Follow(), &PlayerT());
  Seconds(2.0f);
  EXPECT_EQ(LiveName(), "Death Camera");
  EXPECT_NEAR(glm::length(mgr->mainCamera->transform().position() - from), 0.0f, 0.6f);  // noise sways it
}

TEST_F(CameraRigTest, ShakeFadesOnTheLiveCameraAndSkipsACameraWithoutNoise) {
  Build();
  Frames(1, kDt);
  CameraNoise* freeNoise = Vcam("Player Camera")->GetComponent<CameraNoise>();
  mgr->ShakeScreen(0.5f, 1.0f);
  EXPECT_FLOAT_EQ(freeNoise->amplitudeGain, 2.0f);  // amplitude x 4 at the start
  Seconds(0.5f);
  // Halfway through the 1 s shake the gain has fallen by half, from 2 to 1, as a straight-line
  // fade gives.
  EXPECT_NEAR(freeNoise->amplitudeGain, 1.0f, 0.05f);
  Seconds(0.6f);
  EXPECT_FALSE(mgr->shakeRoutine().running());
  EXPECT_GT(freeNoise->amplitudeGain, 0.0f);  // its last step's small value stays...
  EXPECT_LT(freeNoise->amplitudeGain, 0.1f);
  mgr->EnableCinematicVcam(false);  // ...until a camera switch resets it
  EXPECT_EQ(freeNoise->amplitudeGain, 0.0f);

  // A switch during a shake stops it.
  mgr->ShakeScreen(1.0f, 2.0f);
  mgr->EnableFixedVcam(true);
  EXPECT_FALSE(mgr->shakeRoutine().running());
  EXPECT_EQ(freeNoise->amplitudeGain, 0.0f);
  mgr->EnableFixedVcam(false);
  Frames(1, kDt);

  // The companion camera carries no noise: nothing is shaken and nothing fails.
  VurezeCamera* companion = rt->FindPath("Camera Rig/Vureze Camera")->GetComponent<VurezeCamera>();
  companion->EnableCamera(true);
  Frames(1, kDt);
  ASSERT_EQ(LiveName(), "Vureze Camera");
  mgr->ShakeScreen(1.0f, 1.0f);
  // With no noise on the live camera the routine must not even start; the frames run after this
  // would bring out a late failure.
  EXPECT_FALSE(mgr->shakeRoutine().running());
  Seconds(0.2f);
  companion->EnableCamera(false);

  // The death camera shakes, and a reset leaves its gain alone.
  mgr->EnableDeathCam(true);
  Frames(1, kDt);
  CameraNoise* deathNoise = Vcam("Death Camera")->GetComponent<CameraNoise>();
  mgr->ShakeScreen(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(deathNoise->amplitudeGain, 4.0f);
  Seconds(0.25f);
  mgr->ResetCameraShake();
  // A quarter of the 1 s fade takes the gain from 4 to about 3; a reset that touched the death
  // camera would leave 0.
  EXPECT_GT(deathNoise->amplitudeGain, 2.5f);
}

TEST_F(CameraRigTest, CamerasSwitchedBeforeTheFirstFrameKnowThePlayer) {
  Build();
  // No frame has run: the free camera's player was still taken at creation.
  mgr->EnableFixedVcam(true);
  EXPECT_TRUE(On("Fixed Camera"));
  EXPECT_EQ(Vcam("Fixed Camera")->LookAt(), &PlayerT());
  mgr->EnableDeathCam(true);
  EXPECT_EQ(Vcam("Death Camera")->Follow(), &PlayerT());

  // The skybox camera likewise: usable by scene events before its first frame.
  Object* sky = rt->CreateObject("Skybox Camera");
  sky->transform().setPosition(Vec3(500.0f, 0.0f, 0.0f));
  sky->AddComponent<Camera>();
  auto* skybox = sky->AddComponent<SkyboxCamera>();
  // The instance is set while the component is added, since no frame runs before this check.
  EXPECT_EQ(SkyboxCamera::instance.get(), skybox);
  skybox->SetEnabled(true);
  EXPECT_EQ(mgr->mainCamera->clearFlags, CameraClearFlags::Depth);
  skybox->SetOffset(Vec3(0.0f, 0.0f, -100.0f));
  Seconds(0.5f);
  const Vec3 main = mgr->mainCamera->transform().position();
  // The skybox camera adds 0.04 of the main camera's displacement from the offset to its own
  // start. A main camera at (0, 2, -5) would give (0, 2, 95) x 0.04 = (0, 0.08, 3.8), so the
  // skybox camera would stand at (500, 0.08, 3.8).
  EXPECT_NEAR(glm::length(sky->transform().position() - (Vec3(500, 0, 0) + (main - Vec3(0, 0, -100)) * 0.04f)), 0.0f, 1e-3f);
  skybox->SetEnabled(false);
  EXPECT_EQ(mgr->mainCamera->clearFlags, CameraClearFlags::Skybox);
  EXPECT_FALSE(sky->GetComponent<Camera>()->enabled());
}

TEST_F(CameraRigTest, ForceMovePlayerCamSeatsTheFreeCameraBehindTheViewAndNeedsAPlayer) {
  Build();
  Frames(1, kDt);
  mgr->SetCinematicVCamTransform(Vec3(10.0f, 3.0f, 0.0f), Vec3(0.0f, -90.0f, 0.0f));
  // With blending off the main camera jumps, which makes the exact position check two frames later
  // possible.
  mgr->EnableSmoothTransition(false);
  mgr->EnableCinematicVcam(true);
  Frames(2, kDt);
  ASSERT_EQ(mgr->mainCamera->transform().position(), Vec3(10.0f, 3.0f, 0.0f));
  mgr->ForceMovePlayerCam();
  // The view's yaw of -90 becomes 270 once wrapped into 0 to 360; Repeat makes the check
  // independent of how many full turns targetRot carries.
  EXPECT_NEAR(Repeat(cam->targetRot.x, 360.0f), 270.0f, 1e-3f);  // from +x looking toward the player
  EXPECT_FLOAT_EQ(cam->targetRot.y, 20.0f);
  EXPECT_EQ(cam->currentRot, cam->targetRot);

  cam->player.reset();
  // After this the fixture's player and body pointers dangle and must not be used.
  rt->DestroyImmediate(&player->object());
  // A marker value: with no player the call must return without changing it.
  cam->targetRot = Vec2(5.0f, 5.0f);
  mgr->ForceMovePlayerCam();
  EXPECT_EQ(cam->targetRot, Vec2(5.0f, 5.0f));
}

// ---- zones ----

class CameraZoneTest : public CameraRigTest {
 protected:
  // Moves the player's body and runs the physics steps that report it.
  void MoveTo(Transform& t, Vec3 p) {
    // A body goes through MovePosition so that the physics step carries it into or out of a zone;
    // an object without one has its transform set directly.
    if (auto* rb = t.object().GetComponent<Rigidbody>()) rb->MovePosition(p);
    else t.setPosition(p);
    Frames(3, kDt);
  }
  Object* Zone(const char* templ, Vec3 pos) { return rt->Instantiate(templ, pos, kQuatIdentity); }
};

TEST_F(CameraZoneTest, FixAndWaitZonesSwitchTheirCameraOnEnterAndOffOnExitWithTheirBlendTimes) {
  Build(Vec3(0.0f, 0.0f, -30.0f));
  Object* fix = Zone("Fix Camera Zone", Vec3(0.0f, 0.0f, 0.0f));
  auto* fc = fix->GetComponent<FixCamera>();
  fc->pos = Vec3(0.0f, 8.0f, -10.0f);
  fc->enterDuration = 0.25f;
  fc->exitDuration = 0.75f;
  Object* wait = Zone("Wait Camera Zone", Vec3(40.0f, 0.0f, 0.0f));
  auto* wc = wait->GetComponent<WaitCamera>();
  wc->pos = Vec3(40.0f, 5.0f, -8.0f);
  wc->eulerRot = Vec3(20.0f, 0.0f, 0.0f);
  wc->enterDuration = 2.0f;
  wc->exitDuration = 0.0f;
  Frames(2, kDt);
  ASSERT_EQ(LiveName(), "Player Camera");

  MoveTo(PlayerT(), Vec3(0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(fc->isPlayerIn);
  EXPECT_EQ(LiveName(), "Fixed Camera");
  EXPECT_FLOAT_EQ(mgr->brain->defaultBlend, 0.25f);
  EXPECT_EQ(Vcam("Fixed Camera")->transform().position(), Vec3(0.0f, 8.0f, -10.0f));
  EXPECT_EQ(Vcam("Fixed Camera")->LookAt(), &PlayerT());

  // Between the two zones, so neither holds the player and only the exit from the first is seen.
  MoveTo(PlayerT(), Vec3(20.0f, 0.0f, 0.0f));
  EXPECT_FALSE(fc->isPlayerIn);
  EXPECT_EQ(LiveName(), "Player Camera");
  EXPECT_FALSE(On("Fixed Camera"));
  EXPECT_FLOAT_EQ(mgr->brain->defaultBlend, 0.75f);  // kept for every later change

  MoveTo(PlayerT(), Vec3(40.0f, 0.0f, 0.0f));
  EXPECT_EQ(LiveName(), "Wait Camera");
  EXPECT_FLOAT_EQ(mgr->brain->defaultBlend, 2.0f);
  EXPECT_EQ(Vcam("Wait Camera")->transform().position(), Vec3(40.0f, 5.0f, -8.0f));
  EXPECT_NEAR(Angle(Vcam("Wait Camera")->transform().rotation(), Euler(20.0f, 0.0f, 0.0f)), 0.0f, 1e-3f);
  MoveTo(PlayerT(), Vec3(60.0f, 0.0f, 0.0f));
  EXPECT_EQ(LiveName(), "Player Camera");
  EXPECT_FLOAT_EQ(mgr->brain->defaultBlend, 0.0f);
}

TEST_F(CameraZoneTest, OnlyThePlayerOrTheCarItDrivesCounts) {
  Build(Vec3(0.0f, 0.0f, -30.0f));
  auto* fc = Zone("Fix Camera Zone", Vec3(0.0f))->GetComponent<FixCamera>();
  Object* car = rt->CreateObject("Car");
  car->transform().setPosition(Vec3(0.0f, 0.0f, 30.0f));
  car->setTag("Vehicle");
  car->AddComponent<Rigidbody>()->isKinematic = true;
  car->AddComponent<BoxCollider>();
  Object* crate = rt->CreateObject("Crate");
  crate->transform().setPosition(Vec3(30.0f, 0.0f, 0.0f));
  // Same kind of body and collider as the car but no Vehicle tag, so a zone that reacted to just
  // any body would be caught here.
  crate->AddComponent<Rigidbody>()->isKinematic = true;
  crate->AddComponent<BoxCollider>();
  Frames(2, kDt);

  MoveTo(crate->transform(), Vec3(0.0f));
  EXPECT_FALSE(fc->isPlayerIn);
  MoveTo(car->transform(), Vec3(0.0f));  // an empty car
  EXPECT_FALSE(fc->isPlayerIn);
  // Taken out again so that the next move gives a fresh entry, now with the player driving.
  MoveTo(car->transform(), Vec3(0.0f, 0.0f, 30.0f));

  // The player object is not moved from z -30, outside the zone: the car's entry must count for
  // it.
  player->inVehicle = true;
  MoveTo(car->transform(), Vec3(0.0f));
  EXPECT_TRUE(fc->isPlayerIn);
  EXPECT_EQ(LiveName(), "Fixed Camera");
  MoveTo(car->transform(), Vec3(0.0f, 0.0f, 30.0f));
  EXPECT_FALSE(fc->isPlayerIn);
  EXPECT_EQ(LiveName(), "Player Camera");
}

TEST_F(CameraZoneTest, AnInteriorOffsetShiftsTheFixedCameraAndLeavingRestoresIt) {
  Build(Vec3(0.0f, 0.0f, -30.0f));
  auto* fc = Zone("Fix Camera Zone", Vec3(0.0f))->GetComponent<FixCamera>();
  fc->pos = Vec3(0.0f, 8.0f, -10.0f);
  auto* inner = Zone("Interior Camera Offset Zone", Vec3(0.0f))->GetComponent<IneriorCameraOffset>();
  inner->offset = Vec3(1.0f, -3.0f, 4.0f);
  Frames(2, kDt);
  MoveTo(PlayerT(), Vec3(0.0f));
  EXPECT_TRUE(inner->isPlayerIn);
  // (0, 8, -10) + (1, -3, 4) puts the camera at (1, 5, -6).
  EXPECT_EQ(Vcam("Fixed Camera")->transform().position(), Vec3(0.0f, 8.0f, -10.0f) + inner->offset);
  MoveTo(PlayerT(), Vec3(3.0f, 0.0f, 3.0f));  // still in the outer zone only
  EXPECT_FALSE(inner->isPlayerIn);
  EXPECT_TRUE(fc->isPlayerIn);
  // The position must match the outer zone's exactly; a leftover offset would add up over repeated
  // visits.
  EXPECT_EQ(Vcam("Fixed Camera")->transform().position(), Vec3(0.0f, 8.0f, -10.0f));
}

TEST_F(CameraZoneTest, TheTowerZoneKeepsItsTargetAtPlayerHeightAndDropsFocusBeyondThirtyUnits) {
  Build(Vec3(0.0f, 0.0f, -60.0f));
  Object* tower = Zone("Tower Camera Zone", Vec3(0.0f));
  auto* tc = tower->GetComponent<TowerCamera>();
  // A width of 80 reaches 40 each way from the middle, so a point can be more than 30 away and
  // still inside.
  tower->GetComponent<BoxCollider>()->size = Vec3(80.0f, 30.0f, 80.0f);
  Frames(2, kDt);
  MoveTo(PlayerT(), Vec3(0.0f, 2.0f, -10.0f));
  EXPECT_TRUE(tc->isPlayerIn);
  EXPECT_EQ(LiveName(), "Focus Camera");
  EXPECT_FLOAT_EQ(mgr->brain->defaultBlend, 0.5f);
  EXPECT_EQ(Vcam("Focus Camera")->LookAt(), &tc->target->transform());
  EXPECT_FLOAT_EQ(tc->target->transform().position().y, 2.0f);

  // The distance is sqrt(25 x 25 + 25 x 25), about 35.4, over the limit of 30 but within 40 on
  // each axis. Only the focus is dropped: the target still follows the player's height, now 5.
  MoveTo(PlayerT(), Vec3(25.0f, 5.0f, 25.0f));  // 35 units out, still inside the volume
  EXPECT_TRUE(tc->isPlayerIn);
  EXPECT_EQ(LiveName(), "Player Camera");
  EXPECT_FLOAT_EQ(tc->target->transform().position().y, 5.0f);
  MoveTo(PlayerT(), Vec3(0.0f, 0.0f, -10.0f));  // back near: stays off until re-entered
  EXPECT_EQ(LiveName(), "Player Camera");

  // z -60 lies beyond the 40-unit half width, so this is a real exit, and the entry after it
  // brings the focus back.
  MoveTo(PlayerT(), Vec3(0.0f, 0.0f, -60.0f));
  EXPECT_FALSE(tc->isPlayerIn);
  MoveTo(PlayerT(), Vec3(0.0f, 0.0f, -10.0f));
  EXPECT_EQ(LiveName(), "Focus Camera");
}

}  // namespace
