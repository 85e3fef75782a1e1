/*
 * Builds moving platforms and path followers in a small physics scene, advances it by a known
 * number of steps and compares the resulting poses with values worked out by hand. A step is 0.02
 * s, so 50 steps make a second and a speed v covers v x 0.02 per step. Tests set a mover's fields
 * in the callback that creates it, before its first step, and some add a walker to see whether a
 * rider is carried along. Tests that need a curve create it first through a shared helper. Movers
 * that remove themselves are watched through handles, which turn false once the object is gone.
 */
#include "engine/core/object.h"
#include "game/level/platforms/animated_platform.h"
#include "game/level/platforms/bezier_path.h"
#include "game/level/platforms/lift_platform.h"
#include "game/level/platforms/path_movers.h"
#include "game/level/platforms/rotating_platform.h"
#include "game/level/platforms/simple_move.h"
#include "game/level/platforms/simple_moving_platform.h"
#include "game/level/platforms/spline_platform.h"
#include "game/level/platforms/train_platform.h"
#include "level_fixture.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace eng;

namespace {

// Runs a callback in every physics step, after the movers have moved.
struct StepProbe : Component {
  std::function<void()> step;
  // An empty std::function throws when called, and step is assigned only after the component has
  // been added, so the check covers a probe without a callback.
  void FixedUpdate() override { if (step) step(); }
};

class PlatformTest : public twk::test::LevelTest {
 protected:
  // The path object sits at the origin without a parent, so the points given here are also world
  // positions. Make runs the callback before it returns, which is why p is set by the time it is
  // handed back.
  BezierPath* Path(const std::string& name, std::vector<Vec3> points, bool closed = false,
                   CurvePath::Mode mode = CurvePath::Mode::Linear) {
    BezierPath* p = nullptr;
    Make(name, Vec3(0.0f), [&](Object& o) {
      p = o.AddComponent<BezierPath>();
      p->path = CurvePath(std::move(points), mode, closed);
    });
    return p;
  }
};

TEST_F(PlatformTest, LiftRisesWithItsRiderAndReturnsFromWhereItWasLeft) {
  auto* lift = Platform<LiftPlatform>(Vec3(0, 0, 0), [](LiftPlatform& l) {
    l.startPos = Vec3(0, 0, 0);
    l.endPos = Vec3(0, 4, 0);
    l.duration = 2;
  });
  // The trigger rides on the slab, just above its top.
  Make("trigger", Vec3(0, 0.6f, 0), [](Object& o) {
    auto* b = o.AddComponent<BoxCollider>();
    b->size = Vec3(3.6f, 0.6f, 3.6f);
    b->isTrigger = true;
  }, &lift->object());
  // The slab's top is at 0.25 and the walker's centre stands 1.01 above its footing, so 1.3 starts
  // it 0.04 above rest and inside the trigger's reach.
  auto* rider = Walker(Vec3(0, 1.3f, 0));
  Steps(2);
  EXPECT_TRUE(lift->playerIn);
  // With the two steps above this makes 50 steps, or 1 s of the 2 s duration, so the lift is at
  // half of its 4 units. The tolerance of 0.05 allows for about one step of travel, 0.04.
  Steps(48);  // 1 s in: halfway
  EXPECT_NEAR(Pos(lift).y, 2.0f, 0.05f);
  EXPECT_NEAR(Pos(rider).y, Pos(lift).y + 0.25f + 1.01f, 0.05f) << "the rider is carried";
  EXPECT_TRUE(rider->motor->IsStableOnGround());

  // The rider is lifted away: the lift goes back from where it is, at the same rate.
  rider->motor->SetPosition(Vec3(10, 1.01f, 0));
  // A floor with its top at y = 0 catches the walker, whose centre was just put at 1.01, so it
  // stands beside the lift instead of falling.
  Box(Vec3(10, -0.5f, 0), Vec3(4, 1, 4));
  Steps(2);
  EXPECT_FALSE(lift->playerIn);
  const float from = Pos(lift).y;
  Steps(25);  // 0.5 s
  EXPECT_NEAR(Pos(lift).y, from - 1.0f, 0.05f);
  // Two seconds are enough to come down from any height, so the offset has to be clamped at
  // exactly 0, not merely close to it.
  Steps(100);
  EXPECT_FLOAT_EQ(Pos(lift).y, 0.0f);
  EXPECT_FLOAT_EQ(lift->offset, 0.0f);
}

TEST_F(PlatformTest, LiftHoldsAtTheTopWhileThePlayerStaysIn) {
  auto* lift = Platform<LiftPlatform>(Vec3(0, 0, 0), [](LiftPlatform& l) { l.endPos = Vec3(0, 0, 6); });
  // No walker or trigger exists here, so nothing clears the flag again and the lift sees a player
  // who never leaves.
  lift->playerIn = true;  // as an entry would
  Steps(150);
  EXPECT_FLOAT_EQ(lift->offset, 1.0f);
  EXPECT_EQ(Pos(lift), Vec3(0, 0, 6));
}

TEST_F(PlatformTest, ShuttleCrossesInItsDurationAndRestsAtEachEnd) {
  auto* s = Platform<SimpleMovingPlatform>(Vec3(0, 0, 0), [](SimpleMovingPlatform& p) {
    p.startPos = Vec3(0, 0, 0);
    p.endPos = Vec3(8, 0, 0);
    p.duration = 2;
  });
  std::vector<float> xs;
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    // Entry i is the position after step i + 1: xs[24] is taken at 0.5 s, a quarter of the
    // crossing, and xs[49] at 1 s.
    xs.push_back(Pos(s).x);
  }
  EXPECT_NEAR(xs[24], 8 * 0.15625f, 0.01f);  // s = 0.25: 3s^2 - 2s^3 = 0.15625
  EXPECT_NEAR(xs[49], 4.0f, 0.01f);          // halfway at 1 s
  // Steps spent at each end: 0.2 s either side of the turn, give or take the steps in which the
  // accumulated offset lands just short of a bound.
  auto firstFrom = [&](std::size_t from, auto pred) {
    // Each search starts where the one before it ended. If nothing matches, the result is
    // xs.size(), which makes the step counts below fail instead of reading past the end.
    for (std::size_t i = from; i < xs.size(); ++i)
      if (pred(xs[i])) return i;
    return xs.size();
  };
  const std::size_t arrive = firstFrom(0, [](float x) { return x >= 8.0f - 1e-4f; });
  const std::size_t leave = firstFrom(arrive, [](float x) { return x < 8.0f - 1e-4f; });
  const std::size_t back = firstFrom(leave, [](float x) { return x <= 1e-4f; });
  const std::size_t again = firstFrom(back, [](float x) { return x > 1e-4f; });
  EXPECT_NEAR(double(arrive + 1), 100.0, 1.0) << "a crossing takes 2 s";
  // From the arrival the offset runs on for 10 steps and comes back for 10, and one more step
  // takes the platform off the end: 21.
  EXPECT_NEAR(double(leave - arrive), 21.0, 2.0) << "0.4 s at the far end";
  // The step that left the end is already part of the way back, so 99 of the 100 steps of a
  // crossing remain.
  EXPECT_NEAR(double(back - leave), 99.0, 1.0);
  EXPECT_NEAR(double(again - back), 21.0, 2.0) << "0.4 s at the start";
}

TEST_F(PlatformTest, RotatingPlatformTurnsInPlaceAndCarriesItsRider) {
  auto* r = Platform<RotatingPlatform>(Vec3(0, 0, 0), [](RotatingPlatform& p) {
    p.speed = 90;
    p.eulerRot = Vec3(0, 30, 0);
  }, nullptr, Vec3(8, 0.5f, 8));
  auto* rider = Walker(Vec3(2, 1.3f, 0));
  Steps(50);
  EXPECT_EQ(Pos(r), Vec3(0.0f));
  // 90 degrees a second for 50 steps adds 90 to the initial yaw of 30.
  EXPECT_NEAR(r->eulerRot.y, 120.0f, 1e-3f);
  EXPECT_LT(Angle(r->transform().rotation(), Euler(0, 120, 0)), 0.01f);
  // The rider went round with it: a yaw of +90 about the centre takes +x toward -z.
  EXPECT_NEAR(std::hypot(Pos(rider).x, Pos(rider).z), 2.0f, 0.1f);
  EXPECT_LT(Pos(rider).z, -1.5f);
}

TEST_F(PlatformTest, SimpleMoveGoesToAndFroAlongWorldZ) {
  SimpleMove* sm = nullptr;
  Object* body = nullptr;
  // The moved body and the SimpleMove component sit on different objects: the driver acts on the
  // body only through its mover reference.
  body = Make("body", Vec3(0, 0, 0), [&](Object& o) {
    o.AddComponent<BoxCollider>();
    o.AddComponent<Rigidbody>()->isKinematic = true;
    o.AddComponent<PhysicsMover>();
  });
  Object* parent = Make("holder", Vec3(0.0f), [](Object&) {});
  Make("driver", Vec3(0.0f), [&](Object& o) {
    sm = o.AddComponent<SimpleMove>();
    sm->mover = body->GetComponent<PhysicsMover>();
    sm->maxZ = 2;
    sm->speed = 2;
  }, parent);
  float maxZ = 0, minZ = 0;
  // 300 steps are 6 s. At 2 units a second a trip out and back takes about 2 s, so both turning
  // points are passed several times.
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    maxZ = std::max(maxZ, body->transform().position().z);
    minZ = std::min(minZ, body->transform().position().z);
  }
  // The direction changes only after a bound has been passed, so each extreme lies one step, 2 x
  // 0.02 = 0.04, beyond 2 or 0.
  EXPECT_NEAR(maxZ, 2.04f, 0.05f);
  EXPECT_NEAR(minZ, -0.04f, 0.05f);
  EXPECT_EQ(sm->object().parent(), parent) << "stays under its parent";
}

TEST_F(PlatformTest, AnimatedPlatformFollowsItsFormerParent) {
  Object* anim = Make("animated", Vec3(5, 0, 0), [](Object&) {});
  // The platform is made as a child of the animated object. In its first step it leaves that
  // parent and keeps it as its target.
  auto* a = Platform<AnimatedPlatform>(Vec3(5, 1, 0), [](AnimatedPlatform&) {}, anim);
  Steps(1);
  EXPECT_EQ(a->object().parent(), nullptr);
  EXPECT_EQ(a->target.get(), anim);
  anim->transform().SetPositionAndRotation(Vec3(5, 3, 2), Euler(0, 45, 0));
  Steps(1);
  // The platform takes over the target's pose itself. The one unit it stood above its parent when
  // made is not kept, or y would be 4.
  EXPECT_EQ(Pos(a), Vec3(5, 3, 2));
  EXPECT_LT(Angle(a->transform().rotation(), Euler(0, 45, 0)), 0.01f);
}

TEST_F(PlatformTest, SplinePlatformRisesFloatsSinksAndRemovesItself) {
  // Neither platform is handed this path. They find it themselves, so it has to exist before their
  // first step.
  Path("Floating Platforms Path", {Vec3(0, 0, 0), Vec3(0, 0, 40)});
  auto* low = Platform<SplinePlatform>(Vec3(0.0f), [](SplinePlatform& p) { p.speed = 5; });
  auto* mid = Platform<SplinePlatform>(Vec3(0.0f), [](SplinePlatform& p) { p.pathOffset = 20; });
  Steps(1);
  EXPECT_FLOAT_EQ(low->limit, 40.0f);
  // Made at distance 0 it starts 4 units low (plus the small bob); in the middle at full height.
  EXPECT_NEAR(Pos(low).y, -4 * (10 - 0.1f) / 10 + 0.4f * FastMath::Sin(0.2f * 0.1f), 1e-4f);
  EXPECT_FLOAT_EQ(mid->GetSinkingOffset(), 0.0f);
  // The default speed of 1 moves it from 20 to 20.02. That is more than 10 units from either end,
  // so only the bob and the sideways sway act on it.
  EXPECT_NEAR(Pos(mid).y, 0.4f * FastMath::Sin(0.2f * 20.02f), 1e-4f);
  EXPECT_NEAR(Pos(mid).x, 2 * FastMath::Sin(0.1f * 20.02f), 1e-4f);
  // It faces back along the path, opposite to its travel.
  EXPECT_NEAR((low->transform().rotation() * kVec3Forward).z, -1.0f, 1e-4f);

  // 40 units at 5 a second: it goes in the first frame whose step took it past the end.
  Handle<Object> gone(&low->object());
  Handle<PhysicsMover> body(low->GetComponent<PhysicsMover>());
  PhysicsMover* raw = body.get();
  float before = 0, last = 0;
  // Starts at 1 because the platform has already made one step above.
  int steps = 1;
  while (gone && steps < 1000) {
    before = last;
    // The offset has to be read before the step, since the platform may no longer exist after it.
    last = low->pathOffset;
    EXPECT_LE(last, 40.0f);
    Steps(1);
    ++steps;
  }
  // At 0.1 units a step, 400 steps reach 40 exactly and the next one goes past it. Rounding in the
  // sum may shift this by one.
  EXPECT_NEAR(steps, 401, 1);
  EXPECT_LE(before, 40.0f);
  EXPECT_FALSE(MotorSystem::Get()->IsRegistered(*raw)) << "its mover body left the motor system";
}

TEST_F(PlatformTest, SplinePlatformPastItsEndHoldsTheEndPose) {
  Path("Floating Platforms Path", {Vec3(0, 0, 0), Vec3(0, 0, 20)});
  auto* p = Platform<SplinePlatform>(Vec3(0.0f), [](SplinePlatform& s) {
    s.speed = 10;
    s.pathOffset = 19.7f;
  });
  Handle<Object> gone(&p->object());
  std::vector<Vec3> poses;
  Make("probe", Vec3(0.0f), [&](Object& o) {
    // The handle is checked first so that the position is read only while the platform still
    // exists.
    o.AddComponent<StepProbe>()->step = [&] { if (gone) poses.push_back(Pos(p)); };
  });
  // Five physics steps in one frame: three of them past the end before the removal.
  rt->Tick(0.1f);
  EXPECT_FALSE(gone);
  ASSERT_EQ(poses.size(), 5u);
  // The end pose: the path's end, fully sunk, the bob and sway of the end distance.
  const Vec3 end(2 * FastMath::Sin(0.1f * 20), -4 + 0.4f * FastMath::Sin(0.2f * 20), 20);
  // The first step only reaches 19.7 + 0.2 = 19.9, short of the end, so the comparison leaves out
  // the early poses.
  for (std::size_t i = 2; i < poses.size(); ++i) {
    EXPECT_NEAR(glm::length(poses[i] - end), 0.0f, 1e-3f) << "step " << i;
  }
}

TEST_F(PlatformTest, SplinePlatformWithoutAPathStaysAndGoes) {
  auto* p = Platform<SplinePlatform>(Vec3(3, 1, 0), [](SplinePlatform&) {});
  Handle<Object> gone(&p->object());
  // With no path in the scene there is nothing to travel along, and the platform is gone after a
  // single step.
  Steps(1);
  EXPECT_FALSE(gone);
}

TEST_F(PlatformTest, TrainWrapsAfterItsLoopLengthAndFacesItsMotion) {
  // Ten points 20 apart round a loop: 20 x 10 - 8.5 = 191.5.
  std::vector<Vec3> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = 2 * kPi * i / 10;
    // A radius of 32 puts neighbours 2 x 32 x sin(18 degrees) = 19.8 apart, close to the 20 units
    // per point that the loop length counts on.
    pts.push_back(Vec3(32 * std::sin(a), 0, 32 * std::cos(a)));
  }
  BezierPath* track = Path("track", pts, true, CurvePath::Mode::CatmullRom);
  auto* car = Platform<TrainPlatform>(Vec3(0.0f), [&](TrainPlatform& t) {
    t.path = track;
    t.speed = 191.5f / 2;  // one loop in 2 s
  });
  Steps(1);
  EXPECT_FLOAT_EQ(car->limit, 191.5f);
  Steps(100);  // 101 steps of 1.915: once round and one step on
  // 101 x 1.915 = 193.415, less 191.5 leaves 1.915. The wrap keeps the remainder; a reset to 0
  // would make the train jump at the seam.
  EXPECT_NEAR(car->offset, 191.5f / 100, 1e-2f);
  // lastPos is where the car stood before its latest step, so the difference is the direction of
  // that step.
  const Vec3 moved = Pos(car) - car->lastPos;
  EXPECT_NEAR(glm::dot(car->transform().forward(), SafeNormalize(moved)), 1.0f, 1e-4f);
}

TEST_F(PlatformTest, TrainWithoutATrackStaysPutAndItsOffsetStaysBounded) {
  auto* car = Platform<TrainPlatform>(Vec3(1, 2, 3), [](TrainPlatform& t) { t.speed = 50; });
  car->transform().setRotation(Euler(0, 33, 0));
  // Four seconds at speed 50 would add up to 200 units if the offset grew without a track.
  Steps(200);
  EXPECT_EQ(Pos(car), Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(car->offset, 0.0f);
  EXPECT_LT(Angle(car->transform().rotation(), Euler(0, 33, 0)), 0.01f);
}

TEST_F(PlatformTest, AStillTrainKeepsItsRotation) {
  BezierPath* track = Path("track", {Vec3(0, 0, 0), Vec3(10, 0, 0)});
  auto* car = Platform<TrainPlatform>(Vec3(0.0f), [&](TrainPlatform& t) {
    t.path = track;
    t.speed = 0;
  });
  // The track runs along +x, which is a yaw of 90. A yaw of 70 therefore shows whether a train
  // without motion is turned to its track anyway.
  car->transform().setRotation(Euler(0, 70, 0));
  Steps(10);
  EXPECT_LT(Angle(car->transform().rotation(), Euler(0, 70, 0)), 0.01f);
}

TEST_F(PlatformTest, BezierControllerLoopsAndFacesItsMotion) {
  BezierPath* line = Path("line", {Vec3(0, 0, 0), Vec3(0, 0, 10)});
  BezierController* bc = nullptr;
  Make("runner", Vec3(0.0f), [&](Object& o) {
    bc = o.AddComponent<BezierController>();
    bc->path = line;
    bc->speed = 5;
  });
  Steps(50);
  EXPECT_NEAR(bc->transform().position().z, 5.0f, 1e-3f);
  EXPECT_NEAR(bc->transform().forward().z, 1.0f, 1e-4f);
  Steps(60);  // 11 units: wrapped once
  // 110 steps at 0.1 units make 11, and the line is 10 long, so 1 unit is left after the wrap.
  EXPECT_NEAR(bc->offset, 1.0f, 1e-3f);

  BezierController* none = nullptr;
  Make("idle", Vec3(4, 0, 0), [&](Object& o) { none = o.AddComponent<BezierController>(); });
  Steps(20);
  EXPECT_FLOAT_EQ(none->offset, 0.0f);
  EXPECT_EQ(none->transform().position(), Vec3(4, 0, 0));
}

TEST_F(PlatformTest, MovingPlateformRecordsItsStepDisplacement) {
  MovingPlateform* mp = nullptr;
  Object* o = Make("rec", Vec3(1, 0, 0), [&](Object& x) { mp = x.AddComponent<MovingPlateform>(); });
  Steps(1);
  // The object starts at x = 1, so a first record measured from the origin would give (1, 0, 0)
  // instead of zero.
  EXPECT_EQ(mp->relativePosition, Vec3(0.0f));
  o->transform().setPosition(Vec3(1, 0.5f, 2));
  Steps(1);
  EXPECT_EQ(mp->relativePosition, Vec3(0, 0.5f, 2));
}

TEST_F(PlatformTest, PathPointsAreInThePathObjectsSpace) {
  Object* holder = Make("holder", Vec3(10, 0, 0), [](Object&) {});
  BezierPath* p = nullptr;
  Make("path", Vec3(0.0f), [&](Object& o) {
    o.transform().setLocalPosition(Vec3(0, 1, 0));
    p = o.AddComponent<BezierPath>();
    p->path = CurvePath({Vec3(0, 0, 0), Vec3(0, 0, 4)}, CurvePath::Mode::Linear);
  }, holder);
  // The holder's 10 along x and the path object's own 1 along y add up. Distances run along the
  // curve in world space, so 4 is its far end.
  EXPECT_EQ(p->World().PositionAtDistance(0), Vec3(10, 1, 0));
  EXPECT_EQ(p->World().PositionAtDistance(4), Vec3(10, 1, 4));
  // A null path gives an empty curve, so a caller can test Empty() without checking the pointer
  // first.
  EXPECT_TRUE(BezierPath::Of(nullptr).Empty());
}

}  // namespace
