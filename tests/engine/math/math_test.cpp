/*
 * Pins the conventions of the math library with small worked cases: rotations in degrees on
 * left-handed axes, interpolation, scalar helpers, damping, boxes, rectangles, matrices and
 * colours. Most tests walk a table of inputs and expected results. Vectors are compared per
 * component, and rotations by the angle between them, because different quaternions or Euler
 * triples can describe one rotation. Code that relies on a sign, a rounding rule or the result for
 * a zero or empty input finds that rule fixed here.
 */
#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace eng {
namespace {

void ExpectVec(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << "x";
  EXPECT_NEAR(actual.y, expected.y, eps) << "y";
  EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(const Quat& a, const Quat& b, float eps = 1e-3f) {
  // Angle is in degrees, so the default eps allows a thousandth of a degree.
  EXPECT_LT(Angle(a, b), eps) << "a=(" << a.w << "," << a.x << "," << a.y << "," << a.z << ") b=(" << b.w << ","
                              << b.x << "," << b.y << "," << b.z << ")";
}

TEST(Euler, SingleAxesTurnTheBasisLeftHanded) {
  struct Case {
    Vec3 euler, in, out;
  } cases[] = {
      {{0, 90, 0}, kVec3Forward, kVec3Right},  // positive yaw turns forward to the right
      {{0, 90, 0}, kVec3Right, -kVec3Forward},
      {{90, 0, 0}, kVec3Forward, -kVec3Up},  // positive pitch looks down
      {{90, 0, 0}, kVec3Up, kVec3Forward},
      {{0, 0, 90}, kVec3Right, kVec3Up},  // positive roll lifts the right side
      {{0, -90, 0}, kVec3Forward, -kVec3Right},
      {{0, 180, 0}, kVec3Forward, -kVec3Forward},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectVec(Euler(c.euler) * c.in, c.out);
  }
}

TEST(Euler, AppliesRollThenPitchThenYaw) {
  Vec3 e{30, 50, 70};
  // The rightmost factor acts on a vector first, so this product rolls, then pitches, then yaws.
  Quat expected = AngleAxis(50, kVec3Up) * AngleAxis(30, kVec3Right) * AngleAxis(70, kVec3Forward);
  ExpectSameRotation(Euler(e), expected);
  // On +x: roll 90 takes it to +y, pitch 90 takes +y to +z, yaw 90 takes +z to +x. The reverse
  // order (yaw first) would end on -x.
  ExpectVec(Euler(90, 90, 90) * kVec3Right, kVec3Right);
  // Roll takes +y to -x, pitch about x leaves it there, and yaw takes -x to +z.
  ExpectVec(Euler(90, 90, 90) * kVec3Up, kVec3Forward);
}

TEST(Euler, ReadsBackNormalisedIntoZeroTo360) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 370, 0}, {0, 10, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{-45, 0, 0}, {315, 0, 0}},
      {{80, 200, 300}, {80, 200, 300}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, -0.001f, 0}, {0, 359.999f, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.in.x << "," << c.in.y << "," << c.in.z);
    Vec3 e = EulerAngles(Euler(c.in));
    ExpectVec(e, c.out, 2e-3f);
    // The upper bound is strict. Adding 360 to a tiny negative angle can round to exactly 360 in
    // float, which has to read back as 0.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
  }
}

TEST(Euler, ReadBackRebuildsTheSameRotationIncludingNearVerticalPitch) {
  const float pitches[] = {-90, -89.99f, -89.9f, -60, 0, 45, 89.9f, 89.99f, 90, 120, 270};
  const float others[] = {-170, -30, 0, 15, 135, 359};
  for (float p : pitches)
    for (float y : others)
      for (float r : others) {
        SCOPED_TRACE(testing::Message() << "euler " << p << "," << y << "," << r);
        Quat q = Euler(p, y, r);
        Vec3 e = EulerAngles(q);
        // The angles themselves may differ from the input: pitch 120 reads back as pitch 60 with
        // yaw and roll both turned by 180. So the rebuilt rotation is compared instead.
        ExpectSameRotation(Euler(e), q, 0.05f);
        // Read-back pitch stays within 90 degrees of level, which is 0 to 90 or 270 to 360 once
        // normalised; the extra 0.001 absorbs rounding.
        EXPECT_TRUE(e.x <= 90.001f || e.x >= 269.999f) << e.x;
      }
}

TEST(Euler, GimbalLockGivesTheTurnToYaw) {
  // At pitch 90, yaw and roll turn about the same line and only yaw minus roll is fixed: (90, 30,
  // 0) equals (90, 0, -30). The read-back reports it as yaw, with roll 0.
  Vec3 e = EulerAngles(Euler(90, 30, 0));
  ExpectVec(e, {90, 30, 0}, 1e-2f);
  e = EulerAngles(Euler(-90, 0, 40));  // roll 40 at pitch -90 is a yaw of 40 (R = Ry(y+r) at -90)
  ExpectSameRotation(Euler(e), Euler(-90, 0, 40));
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
}

TEST(Yaw, IsAtan2OfXOverZ) {
  EXPECT_NEAR(Yaw(kVec3Forward), 0.0f, 1e-5f);
  EXPECT_NEAR(Yaw(kVec3Right), 90.0f, 1e-5f);
  EXPECT_NEAR(Yaw(-kVec3Right), -90.0f, 1e-5f);
  // Height plays no part: x and z are both 1, so the yaw is 45 whatever y is. Results are signed,
  // with left at -90 and not 270.
  EXPECT_NEAR(Yaw({1, 5, 1}), 45.0f, 1e-4f);
  // The yaw of a direction rebuilds it through Euler.
  Vec3 d = glm::normalize(Vec3(-3, 0, -4));
  // The direction lies in the horizontal plane, so yaw alone (about -143 degrees) is enough to
  // rebuild it.
  ExpectVec(Euler(0, Yaw(d), 0) * kVec3Forward, d);
}

TEST(LookRotation, MapsForwardAndUp) {
  Vec3 f = glm::normalize(Vec3(1, 0.5f, -2));
  Quat q = LookRotation(f);
  ExpectVec(q * kVec3Forward, f);
  Vec3 up = q * kVec3Up;
  EXPECT_NEAR(glm::dot(up, f), 0.0f, 1e-5f);
  EXPECT_GT(up.y, 0.0f);
  // Right is up cross forward, in that order; swapping the operands would mirror the basis.
  ExpectVec(q * kVec3Right, glm::normalize(glm::cross(kVec3Up, f)));
  ExpectSameRotation(LookRotation(kVec3Right), Euler(0, 90, 0));
  ExpectSameRotation(LookRotation(-kVec3Forward), Euler(0, 180, 0));
  // A custom up: looking forward with up along +x is a roll of -90.
  ExpectVec(LookRotation(kVec3Forward, kVec3Right) * kVec3Up, kVec3Right);
}

TEST(LookRotation, DegenerateInputs) {
  // A zero forward gives no direction to look in, so the result is identity, whatever up is
  // passed.
  ExpectSameRotation(LookRotation(kVec3Zero), kQuatIdentity, 1e-6f);
  ExpectSameRotation(LookRotation(kVec3Zero, kVec3Right), kQuatIdentity, 1e-6f);
  // Forward along up: still points forward there, and no NaN.
  for (Vec3 f : {kVec3Up, -kVec3Up, Vec3(0, 3, 0)}) {
    // With forward along up their cross product is zero and cannot supply the right axis, so the
    // roll is arbitrary and only forward is checked.
    Quat q = LookRotation(f);
    ExpectVec(q * kVec3Forward, glm::normalize(f));
    EXPECT_FALSE(std::isnan(q.w));
  }
}

TEST(FromToRotation, TurnsFromOntoToAndHandlesOpposites) {
  struct Case {
    Vec3 from, to;
  } cases[] = {
      {kVec3Forward, kVec3Right},
      {{1, 2, 3}, {-2, 0.5f, 1}},
      {kVec3Forward, -kVec3Forward},
      {kVec3Up, -kVec3Up},
      {{1, 1, 0}, {-2, -2, 0}},
  };
  for (const auto& c : cases) {
    Quat q = FromToRotation(c.from, c.to);
    // Only directions matter, so both sides are normalised. For opposite vectors the cross product
    // is zero and gives no axis, yet the turn must still land on the target.
    ExpectVec(q * glm::normalize(c.from), glm::normalize(c.to));
  }
  // Opposite forward is a half yaw (keeps up).
  ExpectVec(FromToRotation(kVec3Forward, -kVec3Forward) * kVec3Up, kVec3Up);
  // A zero vector has no direction, so no turn is made.
  ExpectSameRotation(FromToRotation(kVec3Zero, kVec3Up), kQuatIdentity, 1e-6f);
}

TEST(Angles, SignedAngleSigns) {
  struct Case {
    Vec3 from, to, axis;
    float expected;
  } cases[] = {
      {kVec3Forward, kVec3Right, kVec3Up, 90},
      {kVec3Forward, -kVec3Right, kVec3Up, -90},
      {kVec3Forward, kVec3Right, -kVec3Up, -90},
      {kVec3Forward, {1, 0, 1}, kVec3Up, 45},
      {kVec3Forward, kVec3Forward, kVec3Up, 0},
      {kVec3Forward, -kVec3Up, kVec3Right, 90},  // matches a positive pitch
      {kVec3Right, kVec3Up, kVec3Forward, 90},   // matches a positive roll
  };
  for (const auto& c : cases) EXPECT_NEAR(SignedAngle(c.from, c.to, c.axis), c.expected, 1e-3f);
  // The sign agrees with AngleAxis for an arbitrary axis.
  Vec3 axis = glm::normalize(Vec3(0.3f, 1, -0.2f));
  // The start vector must lie in the plane across the axis. A part along the axis would not turn,
  // and the measured angle would be smaller than deg.
  Vec3 from = ProjectOnPlane({1, 0, 0}, axis);
  for (float deg : {-150.0f, -20.0f, 35.0f, 170.0f})
    EXPECT_NEAR(SignedAngle(from, AngleAxis(deg, axis) * from, axis), deg, 1e-2f);
  EXPECT_NEAR(Angle(Vec3(1, 0, 0), Vec3(-1, 0, 0)), 180.0f, 1e-4f);
  EXPECT_EQ(Angle(kVec3Zero, kVec3Up), 0.0f);
  EXPECT_NEAR(Angle(Euler(0, 10, 0), Euler(0, 40, 0)), 30.0f, 1e-3f);
  // The short way round counts: 0 to 350 is 10 degrees, not 350.
  EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(0, 350, 0)), 10.0f, 1e-3f);
  // The cosine of the half angle is about 1 - 9.5e-8, under two float steps from 1. An acos of
  // that value alone would miss this tolerance.
  EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(0, 0.05f, 0)), 0.05f, 1e-4f);
}

TEST(RotateTowards, StepsWithoutOvershoot) {
  Quat from = kQuatIdentity, to = Euler(0, 90, 0);
  Quat q = RotateTowards(from, to, 30);
  EXPECT_NEAR(Angle(from, q), 30.0f, 1e-3f);
  EXPECT_NEAR(Angle(q, to), 60.0f, 1e-3f);
  ExpectSameRotation(RotateTowards(from, to, 200), to, 1e-4f);
  // A negative step does not turn away from the target; it leaves the rotation where it was.
  ExpectSameRotation(RotateTowards(from, to, -10), from, 1e-4f);
  // Repeated steps land exactly on the target and stay.
  q = from;
  // Three steps cover 75 degrees and the fourth is cut to the remaining 15; the other six must
  // leave the result in place.
  for (int i = 0; i < 10; ++i) q = RotateTowards(q, to, 25);
  ExpectSameRotation(q, to, 1e-4f);
  // Shortest way: 0 to 350 goes 10 degrees backwards.
  q = RotateTowards(kQuatIdentity, Euler(0, 350, 0), 5);
  ExpectSameRotation(q, Euler(0, -5, 0));

  // Direction and length move separately: the vector turns 45 of the 90 degrees while its length
  // goes from 1 towards 3 by at most 1.
  Vec3 v = RotateTowards(kVec3Forward, kVec3Right * 3.0f, 45, 1);
  EXPECT_NEAR(glm::length(v), 2.0f, 1e-4f);
  EXPECT_NEAR(Angle(v, kVec3Forward), 45.0f, 1e-3f);
  ExpectVec(RotateTowards(kVec3Forward, kVec3Right * 3.0f, 100, 10), kVec3Right * 3.0f);
  // Opposite vectors do not define a plane to turn in, so one has to be picked; only the angle is
  // checked here.
  Vec3 back = RotateTowards(kVec3Forward, -kVec3Forward, 90, 0);  // opposite: still turns
  EXPECT_NEAR(Angle(back, kVec3Forward), 90.0f, 1e-3f);
}

TEST(Interpolation, ClampedAndUnclamped) {
  Quat a = Euler(0, 0, 0), b = Euler(0, 80, 0);
  ExpectSameRotation(Slerp(a, b, 0.5f), Euler(0, 40, 0));
  ExpectSameRotation(Slerp(a, b, 2.0f), b);
  // Unclamped t extrapolates: 1.5 times 80 degrees is 120.
  ExpectSameRotation(SlerpUnclamped(a, b, 1.5f), Euler(0, 120, 0));
  ExpectSameRotation(Slerp(a, b, -1.0f), a);
  ExpectSameRotation(Lerp(a, -b, 1.0f), b);  // the short way, whatever the sign
  // A plain blend of two unit quaternions is shorter than 1, so Lerp has to renormalise.
  EXPECT_NEAR(glm::length(Lerp(a, b, 0.3f)), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
  EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  // A range of zero width gives 0 instead of dividing by zero.
  EXPECT_FLOAT_EQ(InverseLerp(2.0f, 2.0f, 9.0f), 0.0f);
  ExpectVec(Lerp(Vec3(0), Vec3(2, 4, 6), 0.5f), {1, 2, 3});
  ExpectVec(LerpUnclamped(Vec3(0), Vec3(2, 4, 6), -1.0f), {-2, -4, -6});
}

TEST(Scalars, MoveTowardsAndAngles) {
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 2.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  ExpectVec(MoveTowards(Vec3(0), Vec3(0, 0, 10), 4), {0, 0, 4});
  ExpectVec(MoveTowards(Vec3(0), Vec3(0, 0, 1), 4), {0, 0, 1});
  struct Case {
    float a, b, delta;
  } deltas[] = {{0, 90, 90}, {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {720, 0, 0}, {-30, 30, 60}};
  // Results lie above -180 and up to 180, so a half turn reads as +180 from either side.
  for (const auto& c : deltas) EXPECT_NEAR(DeltaAngle(c.a, c.b), c.delta, 1e-3f) << c.a << " -> " << c.b;
  // The way from 350 to 20 is +30, so a step of 15 gives 365: the result is not wrapped. Once the
  // step covers the whole way, the target comes back as given, 20 and not 380.
  EXPECT_NEAR(MoveTowardsAngle(350, 20, 15), 365.0f, 1e-3f);
  EXPECT_NEAR(MoveTowardsAngle(350, 20, 45), 20.0f, 1e-3f);
  EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360.0f, 1e-3f);
  EXPECT_NEAR(Repeat(-1.0f, 3.0f), 2.0f, 1e-6f);
  EXPECT_NEAR(Repeat(7.5f, 2.5f), 0.0f, 1e-6f);
  EXPECT_EQ(Repeat(1.0f, 0.0f), 0.0f);
  EXPECT_NEAR(PingPong(3.0f, 2.0f), 1.0f, 1e-6f);
  // The wave repeats every 4, twice the length: 5 wraps to 1 on the rising half, while 3 above is
  // on the falling half and gives 4 - 3 = 1.
  EXPECT_NEAR(PingPong(5.0f, 2.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(PingPong(1.5f, 2.0f), 1.5f, 1e-6f);
  // Zero counts as positive, so Sign can be used as a factor without wiping out the other operand.
  EXPECT_EQ(Sign(0.0f), 1.0f);
  EXPECT_EQ(Sign(-0.0f), 1.0f);
  EXPECT_EQ(Sign(-2.0f), -1.0f);
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Approximately(0.0f, 1e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  // The tolerance grows with the size of the values: a gap of 0.5 passes at a million, while 0.001
  // fails at 1.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
}

TEST(Scalars, RoundHalfToEven) {
  struct Case {
    float in;
    int out;
  } cases[] = {{0.5f, 0},    {1.5f, 2},    {2.5f, 2},   {3.5f, 4},    {-0.5f, 0},  {-1.5f, -2}, {-2.5f, -2},
               {0.49f, 0},   {0.51f, 1},   {-0.51f, -1}, {2.4f, 2},   {2.6f, 3},   {-2.6f, -3}, {0.0f, 0},
               {1e10f, INT_MAX}, {-1e10f, INT_MIN}, {NAN, 0}};
  // Ties go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. Casting an out-of-range float
  // or NaN to int is undefined in C++, so those inputs need their own results: the nearest int
  // limit, and 0 for NaN.
  for (const auto& c : cases) EXPECT_EQ(RoundHalfToEven(c.in), c.out) << c.in;
}

TEST(Scalars, FloorModFollowsTheDivisor) {
  struct IntCase {
    int a, b, out;
  } ints[] = {{7, 3, 1}, {-1, 3, 2}, {-3, 3, 0}, {-4, 3, 2}, {4, -3, -2}, {-4, -3, -1}, {5, 0, 0}, {INT_MIN, -1, 0}};
  // The result takes the divisor's sign: -4 % 3 is -1 in C++, and adding 3 gives 2. A zero divisor
  // gives 0, and INT_MIN with -1 needs care because the built-in % overflows there.
  for (const auto& c : ints) EXPECT_EQ(FloorMod(c.a, c.b), c.out) << c.a << " mod " << c.b;
  EXPECT_NEAR(FloorMod(-0.5f, 2.0f), 1.5f, 1e-6f);
  EXPECT_NEAR(FloorMod(5.5f, 2.0f), 1.5f, 1e-6f);
  EXPECT_NEAR(FloorMod(1.0f, -3.0f), -2.0f, 1e-6f);
  EXPECT_EQ(FloorMod(1.0f, 0.0f), 0.0f);
}

TEST(SmoothDamp, ReachesTheTargetWithoutOvershoot) {
  float x = 0.0f, v = 0.0f;
  float prev = x;
  for (int i = 0; i < 300; ++i) {
    // The velocity is passed by reference and carries the motion from frame to frame, so a caller
    // must keep one per damped value and reset it on a restart.
    x = SmoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
    EXPECT_LE(x, 10.0f);
    EXPECT_GE(x, prev);
    prev = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  // Roughly there after smoothTime-ish: a critically damped spring covers most of the way.
  x = 0.0f;
  v = 0.0f;
  // 18 frames at 1/60 s are 0.3 s, exactly one smoothTime.
  for (int i = 0; i < 18; ++i) x = SmoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
  EXPECT_GT(x, 5.0f);
  EXPECT_LT(x, 9.5f);
  // maxSpeed caps the speed.
  x = 0.0f;
  v = 0.0f;
  // 60 frames make one second, so at 5 units per second x can be no further than 5, although the
  // target is 100.
  for (int i = 0; i < 60; ++i) x = SmoothDamp(x, 100.0f, v, 0.1f, 1.0f / 60.0f, 5.0f);
  EXPECT_LE(x, 5.0f + 1e-3f);
  // No time passes: nothing moves.
  v = 3.0f;
  // With a zero time step the stored velocity must survive too, or a paused frame would stop the
  // motion.
  EXPECT_EQ(SmoothDamp(1.0f, 5.0f, v, 0.3f, 0.0f), 1.0f);
  EXPECT_EQ(v, 3.0f);

  Vec3 p{0}, vel{0};
  for (int i = 0; i < 300; ++i) {
    p = SmoothDamp(p, Vec3(3, 0, 4), vel, 0.2f, 1.0f / 60.0f);
    // The target (3, 0, 4) is 5 from the origin, where the motion starts, so a greater length
    // means overshoot.
    EXPECT_LE(glm::length(p), 5.0f + 1e-4f);
  }
  ExpectVec(p, {3, 0, 4}, 1e-3f);
}

TEST(Vectors, ProjectReflectClamp) {
  // The normal has length 5 on purpose: callers need not normalise it.
  ExpectVec(ProjectOnPlane({1, 2, 3}, kVec3Up * 5.0f), {1, 0, 3});
  ExpectVec(Project({1, 2, 3}, kVec3Up * 5.0f), {0, 2, 0});
  ExpectVec(Project({1, 2, 3}, kVec3Zero), kVec3Zero);
  ExpectVec(Reflect({1, -1, 0}, kVec3Up), {1, 1, 0});
  ExpectVec(ClampMagnitude({3, 0, 4}, 2.5f), {1.5f, 0, 2});
  ExpectVec(ClampMagnitude({3, 0, 4}, 10), {3, 0, 4});
  ExpectVec(SafeNormalize(kVec3Zero), kVec3Zero);
}

TEST(Bounds, ContainsTopEncapsulateIntersects) {
  // The arguments are the centre and the full size, so y spans 1 - 2 to 1 + 2.
  Bounds b({0, 1, 0}, {2, 4, 6});
  ExpectVec(b.Min(), {-1, -1, -3});
  ExpectVec(b.Max(), {1, 3, 3});
  EXPECT_FLOAT_EQ(b.Top(), 3.0f);
  EXPECT_TRUE(b.Contains({1, 3, 3}));  // faces included
  EXPECT_TRUE(b.Contains({0, 0, 0}));
  EXPECT_FALSE(b.Contains({0, 3.01f, 0}));
  ExpectVec(b.ClosestPoint({5, 0, -10}), {1, 0, -3});
  ExpectVec(b.ClosestPoint({0.5f, 0, 0}), {0.5f, 0, 0});
  // The nearest point of the box is (1, 1, 0), 2 away, and the result is that distance squared.
  EXPECT_FLOAT_EQ(b.SqrDistance({3, 1, 0}), 4.0f);
  EXPECT_TRUE(b.Intersects(Bounds::FromMinMax({1, 3, 3}, {2, 4, 4})));  // touching corners
  EXPECT_FALSE(b.Intersects(Bounds::FromMinMax({1.1f, 0, 0}, {2, 1, 1})));
  // From here on the box is changed in place, and each check builds on the calls before it.
  b.Encapsulate(Vec3(4, -2, 0));
  ExpectVec(b.Min(), {-1, -2, -3});
  ExpectVec(b.Max(), {4, 3, 3});
  b.Encapsulate(Bounds({0, 10, 0}, {1, 1, 1}));
  EXPECT_FLOAT_EQ(b.Top(), 10.5f);
  // The amount is added to the full size, half on either side: 5 x 12.5 x 6 becomes 7 x 14.5 x 8.
  b.Expand(2);
  ExpectVec(b.Size(), {7, 14.5f, 8});
}

TEST(Rect, ContainsAndCenter) {
  Rect r(10, 20, 100, 50);
  EXPECT_EQ(r.Center(), Vec2(60, 45));
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_FALSE(r.Contains({110, 20}));  // max edge excluded
  EXPECT_TRUE(r.Contains({109.9f, 69.9f}));
  EXPECT_FALSE(r.Contains({50, 70}));
  Rect flipped(110, 70, -100, -50);  // same area from the other corner
  EXPECT_TRUE(flipped.Contains({50, 45}));
  // Negative sizes are sorted out on reading: 110 - 100 = 10 and 70 - 50 = 20.
  EXPECT_EQ(flipped.Min(), Vec2(10, 20));
  EXPECT_TRUE(r.Overlaps(Rect(100, 60, 20, 20)));
  // Sharing the edge x = 110 is not an overlap, unlike Bounds, where touching counts.
  EXPECT_FALSE(r.Overlaps(Rect(110, 20, 5, 5)));
}

TEST(Matrices, TrsScalesThenRotatesThenMoves) {
  Mat4 m = TRS({10, 0, 0}, Euler(0, 90, 0), {2, 2, 2});
  // Scale gives (0, 0, 2), yaw turns it to (2, 0, 0), and the move adds 10. A vector skips the
  // move, so it stops at 2.
  ExpectVec(TransformPoint(m, {0, 0, 1}), {12, 0, 0});
  ExpectVec(TransformVector(m, {0, 0, 1}), {2, 0, 0});
  ExpectVec(InverseTransformPoint(m, {12, 0, 0}), {0, 0, 1});
  ExpectVec(InverseTransformVector(m, {2, 0, 0}), {0, 0, 1});
}

TEST(Color, LerpAndOperators) {
  Color c = Lerp(Color::Black(), Color::White(), 0.25f);
  EXPECT_FLOAT_EQ(c.r, 0.25f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  EXPECT_EQ(Lerp(Color::Black(), Color::White(), 3.0f), Color::White());
  EXPECT_EQ(Color::White() * Color(0.5f, 0.25f, 1, 0), Color(0.5f, 0.25f, 1, 0));
  EXPECT_EQ(Color::Red().WithAlpha(0.5f), Color(1, 0, 0, 0.5f));
  // Channels above 1 are kept, not clamped.
  EXPECT_EQ(Color(Vec4(1, 2, 3, 4)).ToVec4(), Vec4(1, 2, 3, 4));
}

}  // namespace
}  // namespace eng
