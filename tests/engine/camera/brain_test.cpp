/*
 * Checks how a brain on the main camera picks one of several virtual cameras and moves the real
 * camera to it, by cut or by blend. Each test sets up virtual cameras, steps frames of a chosen
 * length and then reads the pose of the brain's own object. Changes show only after a frame has
 * run. The frame that notices a new live camera starts the blend at zero, so the frames after it
 * are the ones that advance it.
 */
#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/render/components.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class BrainTest : public twk::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start(true);
    Object* cam = rt->CreateObject("Main Camera");
    cam->setTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    brain = cam->AddComponent<CameraBrain>();
  }
  // Cameras activate in the order of the calls, which is what settles ties in priority. No frame
  // runs in here, so a camera requested as inactive is switched off before the brain can show it.
  VirtualCamera* Vcam(const char* name, int priority, Vec3 pos, bool active = true) {
    Object* o = rt->CreateObject(name);
    o->transform().setPosition(pos);
    auto* v = o->AddComponent<VirtualCamera>();
    v->priority = priority;
    o->SetActive(active);
    return v;
  }
  // The brain sits on the same object as the real camera, so its transform is the pose on screen.
  Vec3 Shown() const { return brain->transform().position(); }

  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(BrainTest, LiveCameraIsHighestPriorityWithTiesToTheNewestActivation) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, bool>> cams;  // priority, active; activated in this order
    int reactivate;                          // index activated again at the end, or -1
    int live;                                // expected live index, -1 for none
  };
  const Case cases[] = {
      {"single", {{10, true}}, -1, 0},
      {"higher wins", {{10, true}, {80, true}}, -1, 1},
      {"higher wins whatever the order", {{80, true}, {10, true}}, -1, 0},
      {"inactive ignored", {{10, true}, {200, false}}, -1, 0},
      {"tie: newest", {{50, true}, {50, true}}, -1, 1},
      {"tie: reactivated", {{50, true}, {50, true}}, 0, 0},
      {"none active", {{10, false}}, -1, -1},
      {"death over cinematic over fixed", {{80, true}, {200, true}, {100, true}}, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<VirtualCamera*> vs;
    for (std::size_t i = 0; i < c.cams.size(); ++i)
      vs.push_back(Vcam("V", c.cams[i].first, Vec3(float(i), 0, 0), c.cams[i].second));
    // Switching off and on again renews the activation, which makes this older camera the newest
    // among equals.
    if (c.reactivate >= 0) {
      vs[c.reactivate]->object().SetActive(false);
      vs[c.reactivate]->object().SetActive(true);
    }
    Frames(1);
    // With no active virtual camera the brain reports null, not the last one it showed.
    EXPECT_EQ(brain->activeVirtualCamera(), c.live < 0 ? nullptr : vs[c.live]);
    if (c.live >= 0) {
      EXPECT_TRUE(vs[c.live]->isLive());
    }
    // One brain serves all the cases, so a camera left over from one would compete in the next.
    for (auto* v : vs) rt->DestroyImmediate(&v->object());
  }
}

TEST_F(BrainTest, FirstCameraCutsThenChangesBlendWithEaseInOut) {
  brain->defaultBlend = 1.0f;
  VirtualCamera* a = Vcam("A", 10, {0, 0, 0});
  a->fieldOfView = 40;
  Frames(1);
  EXPECT_EQ(Shown(), Vec3(0, 0, 0));  // no blend into the first live camera
  EXPECT_FALSE(brain->isBlending());

  VirtualCamera* b = Vcam("B", 20, {10, 0, 0});
  b->fieldOfView = 80;
  b->farClipPlane = 200;
  Frames(1, 0.25f);  // the change is seen: blend starts at 0
  EXPECT_TRUE(brain->isBlending());
  EXPECT_NEAR(Shown().x, 0.0f, 1e-4f);
  Frames(1, 0.25f);  // t = 0.25: smoothstep 0.15625
  // Smoothstep is 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, so x is about 1.56
  // instead of the 2.5 of a linear blend.
  EXPECT_NEAR(Shown().x, 10 * 0.15625f, 1e-3f);
  Frames(1, 0.25f);  // t = 0.5: half way, lens too
  EXPECT_NEAR(Shown().x, 5.0f, 1e-3f);
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-3f);
  // A keeps its default far plane, which must be 1000 for the midpoint with B's 200 to be 600. A
  // change of that default breaks this line.
  EXPECT_NEAR(camera->farClipPlane, 600.0f, 1e-2f);
  // Two more quarters bring t to 1. The comparisons are exact because a finished blend must land
  // on B itself, with no rounding left over.
  Frames(2, 0.25f);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_EQ(Shown(), Vec3(10, 0, 0));
  EXPECT_EQ(camera->fieldOfView, 80.0f);
}

TEST_F(BrainTest, ZeroBlendTimeCuts) {
  brain->defaultBlend = 0.0f;
  Vcam("A", 10, {0, 0, 0});
  Frames(1);
  Vcam("B", 20, {10, 0, 0});
  // A single frame is enough: the cut happens in the same frame that notices the change.
  Frames(1);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_EQ(Shown(), Vec3(10, 0, 0));
}

TEST_F(BrainTest, ChangeDuringBlendStartsFromTheBlendedPose) {
  brain->defaultBlend = 0.5f;
  VirtualCamera* a = Vcam("A", 10, {0, 0, 0});
  Frames(1);
  VirtualCamera* b = Vcam("B", 20, {10, 0, 0});
  Frames(2, 0.25f);  // half way: x = 5
  ASSERT_NEAR(Shown().x, 5.0f, 1e-3f);
  b->object().SetActive(false);  // back to A in mid-blend
  // This frame only notices the change. The new blend starts at zero from the mixed pose at x = 5,
  // not from B at x = 10.
  Frames(1, 0.25f);
  EXPECT_TRUE(brain->isBlending());
  EXPECT_NEAR(Shown().x, 5.0f, 1e-3f);  // no jump
  // The way back takes the full 0.5 s again, so 0.25 s is t = 0.5 and x falls to 2.5.
  Frames(1, 0.25f);
  EXPECT_NEAR(Shown().x, 2.5f, 1e-3f);  // half way from 5 to 0
  Frames(1, 0.25f);
  EXPECT_EQ(Shown(), a->state().position);
}

TEST_F(BrainTest, BlendsRunOnGameTimeAndHoldAtTimeScaleZero) {
  brain->defaultBlend = 0.5f;
  Vcam("A", 10, {0, 0, 0});
  Frames(1);
  Vcam("B", 20, {10, 0, 0});
  Frames(2, 0.25f);
  ASSERT_NEAR(Shown().x, 5.0f, 1e-3f);
  Time::setTimeScale(0.0f);  // the revive screen: real time runs, game time stands
  // 2.5 s of real time, five times the blend length, so a blend on real time would have finished.
  Frames(10, 0.25f);
  EXPECT_NEAR(Shown().x, 5.0f, 1e-3f);
  Time::setTimeScale(1.0f);
  // The blend resumes where it stood: the 0.25 s already run plus this frame make up the 0.5 s.
  Frames(1, 0.25f);
  EXPECT_EQ(Shown(), Vec3(10, 0, 0));
}

TEST_F(BrainTest, ForcedPoseDropsTheFollowDamping) {
  Object* target = rt->CreateObject("Target");
  VirtualCamera* v = Vcam("Follow", 10, {0, 0, 0});
  v->body = CameraBody::Follow;
  v->setFollow(&target->transform());
  v->followOffset = {0, 0, -5};
  v->damping = {1, 1, 1};
  Frames(1);
  EXPECT_EQ(Shown(), Vec3(0, 0, -5));  // the first frame takes the offset at once
  target->transform().setPosition({10, 0, 0});
  Frames(1, 0.1f);
  EXPECT_GT(Shown().x, 0.0f);
  EXPECT_LT(Shown().x, 10.0f);  // damped
  const Quat r = Euler(0, 90, 0);
  v->ForceCameraPosition({50, 1, 2}, r);
  // The forced pose shows in the virtual camera's state at once, before any frame runs.
  EXPECT_EQ(v->state().position, Vec3(50, 1, 2));
  // The target goes where its offset meets the forced position: z is 7 - 5 = 2. Any lag left from
  // the earlier move would show as a difference.
  target->transform().setPosition({50, 1, 7});
  Frames(1, 0.0f);  // no time: the follow stands exactly at the forced position
  EXPECT_NEAR(Shown().x, 50.0f, 1e-4f);
  // No look-at target is set, so the follow must keep the forced rotation.
  EXPECT_NEAR(Angle(brain->transform().rotation(), r), 0.0f, 1e-2f);
}

TEST_F(BrainTest, LookAtTurnsTheCameraToTheTarget) {
  Object* target = rt->CreateObject("Target");
  target->transform().setPosition({5, 0, 5});
  VirtualCamera* v = Vcam("Fixed", 80, {0, 0, 0});
  v->setLookAt(&target->transform());
  Frames(1);
  const Vec3 fwd = brain->transform().forward();
  // The dot product of two unit vectors is the cosine of the angle between them; this tolerance
  // allows about 0.8 degrees.
  EXPECT_NEAR(glm::dot(fwd, SafeNormalize(Vec3(5, 0, 5))), 1.0f, 1e-4f);
}

TEST_F(BrainTest, AFollowTowardItsLookAtStaysBehindTheFollowedObjectWhereverItWalks) {
  Object* centre = rt->CreateObject("Centre");
  Object* player = rt->CreateObject("Player");
  VirtualCamera* v = Vcam("Focus", 90, {0, 0, 0});
  v->body = CameraBody::Follow;
  // The offset's z axis points level from the followed object to the look-at target, so -8 means 8
  // units further out on whichever side the player stands.
  v->offsetSpace = FollowSpace::TowardLookAt;
  v->followOffset = {0, 4, -8};
  v->setFollow(&player->transform());
  v->setLookAt(&centre->transform());
  struct Case {
    const char* where;
    Vec3 player;
    Vec3 camera;  // 8 further out from the centre, 4 up
  };
  // The order matters, as the camera carries over between cases. In the last one the player is
  // only 0.2 from the centre, too near for a direction, so the one from "east" still holds: x = 0
  // + 8.
  const Case cases[] = {
      {"south", {0, 0, -8}, {0, 4, -16}},
      {"north, where a world offset would stand over the centre", {0, 0, 8}, {0, 4, 16}},
      {"east", {8, 0, 0}, {16, 4, 0}},
      {"right over the centre keeps the last direction", {0, 0, 0.2f}, {8, 4, 0.2f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    player->transform().setPosition(c.player);
    Frames(1);
    EXPECT_NEAR(glm::distance(Shown(), c.camera), 0.0f, 1e-3f);
    // In the outer cases the camera is 16 out and 4 up, giving y = -4 / sqrt(272), about -0.24; in
    // the last it is 8 out, giving about -0.45.
    EXPECT_LT(brain->transform().forward().y, -0.2f);  // looks down at the centre, never straight down
    EXPECT_GT(brain->transform().forward().y, -0.9f);
  }
}

TEST_F(BrainTest, NoiseGainZeroLeavesThePoseAndOneMovesIt) {
  VirtualCamera* v = Vcam("Shaky", 10, {1, 2, 3});
  auto* noise = v->object().AddComponent<CameraNoise>();
  noise->amplitudeGain = 0.0f;
  // Noise can pass through zero on a given frame, so the pose is checked on 30 in a row.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    ASSERT_EQ(Shown(), Vec3(1, 2, 3));
    ASSERT_NEAR(Angle(brain->transform().rotation(), kQuatIdentity), 0.0f, 1e-3f);
  }
  noise->amplitudeGain = 1.0f;
  float moved = 0, turned = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    // Keeps the peaks over the run, since a single frame could happen to lie near the rest pose.
    moved = std::max(moved, glm::length(Shown() - Vec3(1, 2, 3)));
    turned = std::max(turned, Angle(brain->transform().rotation(), kQuatIdentity));
  }
  EXPECT_GT(moved, 1e-3f);
  EXPECT_GT(turned, 0.01f);
  EXPECT_LT(turned, 5.0f);  // a sway, not a spin
}

}  // namespace
