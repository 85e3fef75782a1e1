// The free camera: distance by speed, pitch limits and inverted control, the ceiling and wall
// rules, recentring the short way, the field-of-view kick and the freeze below time scale 0.1.
#include "engine/math/math.h"
#include "tests/game/camera/camera_scene.h"

#include <cmath>

using namespace eng;
using twk::test::CameraSceneTest;

namespace {

class FreeCameraTest : public CameraSceneTest {};

TEST_F(FreeCameraTest, DistanceGrowsWithTheLogOfSpeedWithinFootAndRideLimits) {
  struct Case {
    const char* what;
    float speed;
    bool riding;
    float distance;
  };
  const Case cases[] = {
      {"standing still", 0.0f, false, 5.0f},
      {"slow walk stays at the minimum", 2.0f, false, 5.0f},
      {"ln(s) x 3 on foot", std::exp(2.0f), false, 6.0f},
      {"fast on foot caps at 10", 500.0f, false, 10.0f},
      {"ln(s) x 1 riding", std::exp(5.5f), true, 5.5f},
      {"fast riding caps at 6", 5000.0f, true, 6.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    if (c.riding) {
      // The car is the player's parent; its body's velocity is the motion.
      Object* car = rt->CreateObject("Car");
      auto* rb = car->AddComponent<Rigidbody>();
      rb->useGravity = false;
      player->object().SetParent(car);
      player->inVehicle = true;
      Frames(1, kDt);
      rb->setVelocity(Vec3(c.speed, 0.0f, 0.0f));
      player->dir = Vec3(0.0f);
    } else {
      player->dir = Vec3(0.0f, -30.0f, c.speed);  // the vertical part does not count
    }
    for (int i = 0; i < 600; ++i) {
      if (c.riding) rt->FindPath("Car")->GetComponent<Rigidbody>()->setVelocity(Vec3(c.speed, 0, 0));
      Frames(1, kDt);
    }
    EXPECT_NEAR(cam->currentDistance, c.distance, 0.01f);
    rt.reset();
  }
}

TEST_F(FreeCameraTest, StickPitchIsClampedAndInvertFlipsBothAxes) {
  struct Case {
    bool invert;
    float stickX, stickY;
    float pitch;     // after holding the stick
    int yawSign;     // direction the yaw went
  };
  const Case cases[] = {
      {false, 1.0f, 1.0f, -30.0f, +1},
      {false, -1.0f, -1.0f, 70.0f, -1},
      {true, 1.0f, 1.0f, 70.0f, -1},
      {true, -1.0f, -1.0f, -30.0f, +1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "invert " << c.invert << " stick " << c.stickX << "," << c.stickY);
    Build();
    CameraController::invertCamera = c.invert;
    Frames(1, kDt);
    const float yaw0 = cam->targetRot.x;
    QueueAxis("CameraX", c.stickX);
    QueueAxis("CameraY", c.stickY);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(cam->targetRot.y, c.pitch);
    EXPECT_NEAR(cam->currentRot.y, c.pitch, 0.5f);
    EXPECT_EQ(cam->targetRot.x > yaw0 ? 1 : -1, c.yawSign);
    // Released: manual for 3 s, then the pitch swings back to 20.
    QueueAxis("CameraX", 0.0f);
    QueueAxis("CameraY", 0.0f);
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(cam->targetRot.y, c.pitch);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(cam->targetRot.y, 20.0f);
    rt.reset();
    ResetProcessState();
  }
}

TEST_F(FreeCameraTest, SetCameraPosTakesThePitchOfThePointClampedToTheLimits) {
  Build();
  Frames(1, kDt);
  const Vec3 head(0.0f, 0.4f, 0.0f);
  struct Case {
    float elevation;
    float pitch;
  };
  for (const Case c : {Case{45.0f, 45.0f}, Case{80.0f, 70.0f}, Case{-10.0f, -10.0f}, Case{-60.0f, -30.0f}}) {
    SCOPED_TRACE(c.elevation);
    const float e = c.elevation * kDeg2Rad;
    const Vec3 p = head + Vec3(0.0f, std::sin(e), -std::cos(e)) * 4.0f;
    cam->SetCameraPos(p);
    EXPECT_NEAR(cam->targetRot.y, c.pitch, 0.01f);
    EXPECT_NEAR(cam->currentDistance, 4.0f, 1e-4f);
    EXPECT_NEAR(Repeat(cam->targetRot.x + 0.01f, 360.0f), 0.01f, 0.02f);  // from behind: yaw 0
    EXPECT_EQ(cam->lastCameraMove, -10.0f);
  }
}

TEST_F(FreeCameraTest, ALowCeilingLevelsTheViewEvenDuringManualMovesAndWallsPullItIn) {
  Build();
  // Bottom face 0.6 above the head, so the 1-unit ray up meets it.
  Box("Ceiling", Vec3(0.0f, 1.2f, 0.0f), Vec3(6.0f, 0.4f, 6.0f));
  Seconds(1.0f);
  EXPECT_TRUE(cam->disableTargetY);
  EXPECT_FLOAT_EQ(cam->targetRot.y, 0.0f);
  QueueAxis("CameraY", -1.0f);  // would raise the pitch
  Seconds(0.5f);
  // The stick lifts the target within the frame before the check lowers it again: the view
  // stays within one frame's stick step of level.
  EXPECT_FLOAT_EQ(cam->targetRot.y, 0.0f);
  EXPECT_LT(cam->currentRot.y, 150.0f * kDt);
  QueueAxis("CameraY", 0.0f);

  // A wall 3 units behind the head: the orbit stops in front of it.
  rt->DestroyImmediate(rt->FindPath("Ceiling"));
  Box("Wall", Vec3(0.0f, 0.4f, -3.25f), Vec3(10.0f, 10.0f, 0.5f));
  Seconds(1.0f);
  EXPECT_FALSE(cam->disableTargetY);
  // The cast rises at the 20-degree pitch: it meets the face at z = -3 after about 3 units.
  EXPECT_LT(cam->currentDistance, 3.2f);
  EXPECT_GT(cam->currentDistance, 2.5f);
  EXPECT_LT(cam->transform().position().z, -2.5f);
  EXPECT_GT(cam->transform().position().z, -3.0f);

  // The player's own layer is not in the mask.
  rt->DestroyImmediate(rt->FindPath("Wall"));
  Object* blob = Box("Other Player Part", Vec3(0.0f, 1.1f, -2.0f), Vec3(4.0f, 0.5f, 4.0f));
  blob->setLayer(14);
  Seconds(3.0f);
  EXPECT_NEAR(cam->currentDistance, 5.0f, 0.05f);
}

TEST_F(FreeCameraTest, RecentringTurnsTheShortWayFromAnyWoundUpYaw) {
  struct Case {
    float current;
    float playerYaw;
  };
  // -300 is 60 and 300 is -60: the short way is 120 degrees through 0, not 240 through 180.
  const Case cases[] = {{350, 10}, {10, 350}, {-300, 300}, {-10, 350}, {725, 0}, {-725, 180}, {180, 0}};
  Build();
  Frames(1, kDt);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " to " << c.playerYaw);
    player->transform().setEulerAngles(Vec3(0.0f, c.playerYaw, 0.0f));
    cam->currentRot.x = c.current;
    cam->CenterCamera();
    EXPECT_NEAR(Repeat(cam->targetRot.x, 360.0f), Repeat(c.playerYaw, 360.0f), 1e-3f);
    EXPECT_LE(std::abs(cam->targetRot.x - cam->currentRot.x), 180.0f + 1e-3f);
    EXPECT_NEAR(DeltaAngle(cam->currentRot.x, c.current), 0.0f, 1e-3f);  // the same view
    EXPECT_FLOAT_EQ(cam->targetRot.y, 20.0f);
  }

  // The same from the pad's centre button, through the facade's latch, which the camera clears.
  cam->currentRot.x = cam->targetRot.x = -300.0f;
  player->transform().setEulerAngles(Vec3(0.0f, 300.0f, 0.0f));
  Press("CenterCamera");
  float turned = 0.0f;
  float last = cam->currentRot.x;
  for (int i = 0; i < 120; ++i) {
    Frames(1, kDt);
    turned += std::abs(DeltaAngle(last, cam->currentRot.x));
    last = cam->currentRot.x;
  }
  EXPECT_FALSE(TWKInput::centerCamera);
  EXPECT_NEAR(turned, 120.0f, 0.5f);
  EXPECT_NEAR(DeltaAngle(cam->currentRot.x, 300.0f), 0.0f, 0.5f);

  // A yaw set from outside unwraps the same way.
  cam->currentRot.x = -300.0f;
  cam->SetHorizontalRotation(-60.0f);
  EXPECT_LE(std::abs(cam->targetRot.x - cam->currentRot.x), 180.0f);
  EXPECT_NEAR(std::abs(cam->targetRot.x - cam->currentRot.x), 120.0f, 1e-3f);
}

TEST_F(FreeCameraTest, ZoomKickEasesBackToSixtyExceptInAVehicleOrWithOverride) {
  Build();
  Frames(1, kDt);
  cam->ZoomKick(10.0f);
  EXPECT_FLOAT_EQ(cam->GetFov(), 70.0f);
  Frames(1, kDt);
  EXPECT_NEAR(cam->GetFov(), 70.0f - 10.0f * 2.0f * kDt, 1e-3f);
  Seconds(4.0f);
  EXPECT_NEAR(cam->GetFov(), 60.0f, 0.06f);

  for (int mode = 0; mode < 2; ++mode) {
    player->inVehicle = mode == 0;
    cam->overrideFOV = mode == 1;
    cam->SetFov(75.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(cam->GetFov(), 75.0f);
  }
}

TEST_F(FreeCameraTest, BelowTimeScaleATenthTheCameraHoldsStill) {
  Build();
  Seconds(1.0f);
  const Vec2 rot = cam->currentRot;
  const Vec3 pos = cam->transform().position();
  const float distance = cam->currentDistance;
  Time::setTimeScale(0.05f);
  QueueAxis("CameraX", 1.0f);
  QueueAxis("CameraY", 1.0f);
  PlayerController::waterBounds = Bounds(Vec3(0.0f), Vec3(1000.0f));  // no water report either
  player->dir = Vec3(0.0f, 0.0f, 100.0f);
  Seconds(1.0f);
  EXPECT_EQ(cam->currentRot, rot);
  EXPECT_EQ(cam->targetRot, rot);
  EXPECT_EQ(cam->transform().position(), pos);
  EXPECT_EQ(cam->currentDistance, distance);

  Time::setTimeScale(0.1f);
  Seconds(1.0f);
  EXPECT_NE(cam->targetRot.x, rot.x);
  Time::setTimeScale(1.0f);
}

}  // namespace
