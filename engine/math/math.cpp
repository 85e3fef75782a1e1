/*
 * Implements the engine's math on top of glm: colour and vector blending, rotations, angles,
 * damped springs, scalar wrapping, boxes, rectangles and transforms. The functions hold no state;
 * SmoothDamp's velocity belongs to the caller and must be passed back on each step. Many clamped
 * forms limit t to 0..1 and hand over to an unclamped twin. Degenerate input, such as a near-zero
 * vector or quaternion, is mostly caught before a division and answered with zero, identity or the
 * target.
 */
#include "engine/math/math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace eng {
namespace {

// Compared with squared lengths, so vectors shorter than about 1e-6 count as zero.
constexpr float kTinySq = 1e-12f;

// A unit axis perpendicular to the unit vector a, preferring one in the plane of world up so a
// half turn about it keeps up where it can (a half turn from +z to -z is a yaw, not a flip).
Vec3 Perpendicular(const Vec3& a) {
  // Removing the part of up that lies along a leaves a perpendicular vector. When a is nearly
  // vertical almost nothing remains, so the right axis is used instead.
  Vec3 axis = kVec3Up - a * glm::dot(a, kVec3Up);
  if (glm::dot(axis, axis) < 1e-6f) axis = kVec3Right - a * glm::dot(a, kVec3Right);
  return glm::normalize(axis);
}

double Wrap360(double deg) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 in the next step.
  double r = std::fmod(deg, 360.0);
  if (r < 0.0) r += 360.0;
  // Float noise around a whole turn reads as 0, not 360 or 359.99999.
  if (r >= 360.0 - 1e-4) r = 0.0;
  return r;
}

}  // namespace

// ---- Colour ---------------------------------------------------------------------------------

Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Color LerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// ---- Rotations ------------------------------------------------------------------------------

Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 n = SafeNormalize(axis);
  // The exact comparison works because SafeNormalize returns kVec3Zero itself for a near-zero
  // axis.
  if (n == kVec3Zero) return kQuatIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat Euler(const Vec3& d) {
  // Read right to left: a vector is rolled about z, then pitched about x, then yawed about y.
  // EulerAngles undoes exactly this order, so the two must change together.
  return AngleAxis(d.y, kVec3Up) * AngleAxis(d.x, kVec3Right) * AngleAxis(d.z, kVec3Forward);
}

Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }

Vec3 EulerAngles(const Quat& qin) {
  // R = Ry(yaw) Rx(pitch) Rz(roll). Column 2 is R*z = (cp sy, -sp, cp cy) and row 1 is
  // (cp sr, cp cr, -sp); worked in double so near-vertical pitches keep their yaw.
  double len = std::sqrt(double(qin.w) * qin.w + double(qin.x) * qin.x + double(qin.y) * qin.y +
                         double(qin.z) * qin.z);
  // Dividing by the length below lets unnormalised quaternions through; one near zero has no
  // rotation to read.
  if (len < 1e-12) return {0, 0, 0};
  double w = qin.w / len, x = qin.x / len, y = qin.y / len, z = qin.z / len;
  double r02 = 2 * (x * z + w * y), r22 = 1 - 2 * (x * x + y * y);
  double r10 = 2 * (x * y + w * z), r11 = 1 - 2 * (x * x + z * z);
  double r12 = 2 * (y * z - w * x);
  // This is the size of cos(pitch) and is never negative, so pitch falls in -90..90 before
  // wrapping. A pitch of -10 is returned as 350.
  double cp = std::sqrt(r10 * r10 + r11 * r11);
  double pitch = std::atan2(-r12, cp);
  double yaw, roll;
  if (cp > 1e-6) {
    yaw = std::atan2(r02, r22);
    roll = std::atan2(r10, r11);
  } else {
    // Gimbal lock: yaw and roll turn about the same axis; give it all to yaw.
    double r00 = 1 - 2 * (y * y + z * z), r20 = 2 * (x * z - w * y);
    // With roll taken as zero, column 0 of R is (cos yaw, 0, -sin yaw). Pitch 90, yaw 30, roll 10
    // therefore reads back as pitch 90, yaw 20, roll 0.
    yaw = std::atan2(-r20, r00);
    roll = 0.0;
  }
  constexpr double k = 180.0 / 3.14159265358979323846;
  return {float(Wrap360(pitch * k)), float(Wrap360(yaw * k)), float(Wrap360(roll * k))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::dot(forward, forward) < kTinySq) return kQuatIdentity;
  Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // The cross product vanishes when up is zero or parallel to forward. The shortest turn from +z
  // then stands in, and up has no say in the roll.
  if (glm::dot(r, r) < 1e-10f) return FromToRotation(kVec3Forward, f);
  r = glm::normalize(r);
  // The given up need not be perpendicular to forward, so it is rebuilt from the other two axes.
  // The matrix columns are the images of x, y and z.
  Vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  if (glm::dot(from, from) < kTinySq || glm::dot(to, to) < kTinySq) return kQuatIdentity;
  Vec3 a = glm::normalize(from), b = glm::normalize(to);
  float d = glm::dot(a, b);
  if (d >= 1.0f - 1e-7f) return kQuatIdentity;
  // For opposite vectors the cross product is near zero and s below would be too, so a half turn
  // about a chosen perpendicular axis is used.
  if (d <= -1.0f + 1e-6f) return glm::angleAxis(kPi, Perpendicular(a));
  Vec3 c = glm::cross(a, b);
  // s is twice the cosine of half the angle, which gives the quaternion without any trigonometry.
  // At 90 degrees d = 0 and s is about 1.414, so w and the length of the vector part are both
  // about 0.707.
  float s = std::sqrt((1.0f + d) * 2.0f);
  return glm::normalize(Quat(s * 0.5f, c.x / s, c.y / s, c.z / s));
}

Quat SlerpUnclamped(const Quat& a, const Quat& bin, float t) {
  Quat b = bin;
  float d = glm::dot(a, b);
  // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
  if (d < 0.0f) {
    b = -b;
    d = -d;
  }
  // Nearly equal rotations make sin(theta) too small to divide by, and over so short an arc a
  // normalised linear blend is practically the same.
  if (d > 0.9995f) return glm::normalize(a * (1.0f - t) + b * t);
  float theta = std::acos(std::min(d, 1.0f));
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return glm::normalize(a * wa + b * wb);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat LerpUnclamped(const Quat& a, const Quat& bin, float t) {
  Quat b = glm::dot(a, bin) < 0.0f ? -bin : bin;
  Quat r = a * (1.0f - t) + b * t;
  float len2 = glm::dot(r, r);
  // After the sign flip, unit inputs cannot cancel out, since the squared length stays at 0.5 or
  // more for t in 0..1. Identity is the answer for near-zero inputs.
  return len2 < kTinySq ? kQuatIdentity : r * (1.0f / std::sqrt(len2));
}

Quat Lerp(const Quat& a, const Quat& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float Angle(const Quat& a, const Quat& b) {
  // atan2 keeps precision for small angles, where acos of a dot near 1 does not.
  Quat r = glm::conjugate(a) * b;
  float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  // Taking |w| treats q and -q alike, so the result lies in 0..180.
  return 2.0f * std::atan2(v, std::fabs(r.w)) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Tested first so that the division at the end never sees a zero angle. A zero or negative step
  // then returns `from` rather than turning away.
  if (angle < 1e-6f) return Normalize(to);
  if (maxDegrees <= 0.0f) return Normalize(from);
  if (maxDegrees >= angle) return Normalize(to);
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quat Inverse(const Quat& q) { return glm::inverse(q); }

Quat Normalize(const Quat& q) {
  float len2 = glm::dot(q, q);
  return len2 < kTinySq ? kQuatIdentity : q * (1.0f / std::sqrt(len2));
}

// Zero along +z and 90 along +x, in -180..180. The y component is ignored.
float Yaw(const Vec3& d) { return std::atan2(d.x, d.z) * kRad2Deg; }

// ---- Vectors --------------------------------------------------------------------------------

float Angle(const Vec3& from, const Vec3& to) {
  if (glm::dot(from, from) < kTinySq || glm::dot(to, to) < kTinySq) return 0.0f;
  // Both arguments scale with the product of the two lengths, so neither vector needs normalising.
  return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float a = Angle(from, to);
  // From +z to +x about +y is +90. Opposite vectors have no cross product to give a sign, so they
  // count as positive.
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -a : a;
}

Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDelta) {
  Vec2 d = target - current;
  float dist2 = glm::dot(d, d);
  // The zero-distance test protects the division below. A negative maxDelta skips the arrival test
  // and moves away from the target.
  if (dist2 == 0.0f || (maxDelta >= 0.0f && dist2 <= maxDelta * maxDelta)) return target;
  return current + d / std::sqrt(dist2) * maxDelta;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float dist2 = glm::dot(d, d);
  if (dist2 == 0.0f || (maxDelta >= 0.0f && dist2 <= maxDelta * maxDelta)) return target;
  return current + d / std::sqrt(dist2) * maxDelta;
}

Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxDegrees, float maxMagnitudeDelta) {
  float lc = glm::length(current), lt = glm::length(target);
  // A near-zero vector has no direction to turn, so the move is a straight line. Otherwise
  // direction and length change separately, each with its own limit.
  if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
  float mag = MoveTowards(lc, lt, maxMagnitudeDelta);
  Vec3 a = current / lc, b = target / lt;
  float angle = Angle(a, b);
  Vec3 dir;
  if (angle <= maxDegrees) {
    dir = b;
  } else if (maxDegrees <= 0.0f) {
    dir = a;
  } else {
    Vec3 axis = glm::cross(a, b);
    // Opposite vectors give no cross product to turn about, so a perpendicular axis is picked.
    axis = glm::dot(axis, axis) < 1e-12f ? Perpendicular(a) : glm::normalize(axis);
    dir = glm::angleAxis(maxDegrees * kDeg2Rad, axis) * a;
  }
  return dir * mag;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) { return v - Project(v, n); }

Vec3 Project(const Vec3& v, const Vec3& n) {
  float n2 = glm::dot(n, n);
  // A zero n projects to nothing, which makes ProjectOnPlane return v unchanged. Dividing by n2
  // below lets n have any length.
  if (n2 < kTinySq) return kVec3Zero;
  return n * (glm::dot(v, n) / n2);
}

// n must have unit length. (1, -1, 0) against (0, 1, 0) gives (1, 1, 0).
Vec3 Reflect(const Vec3& d, const Vec3& n) { return d - 2.0f * glm::dot(d, n) * n; }

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float l2 = glm::dot(v, v);
  if (l2 <= maxLength * maxLength) return v;
  // l2 exceeds a square here, which keeps the divisor above zero.
  return v * (std::max(maxLength, 0.0f) / std::sqrt(l2));
}

Vec2 ClampMagnitude(const Vec2& v, float maxLength) {
  float l2 = glm::dot(v, v);
  if (l2 <= maxLength * maxLength) return v;
  return v * (std::max(maxLength, 0.0f) / std::sqrt(l2));
}

Vec3 SafeNormalize(const Vec3& v) {
  float l2 = glm::dot(v, v);
  return l2 < kTinySq ? kVec3Zero : v / std::sqrt(l2);
}

Vec2 SafeNormalize(const Vec2& v) {
  float l2 = glm::dot(v, v);
  return l2 < kTinySq ? Vec2{0.0f} : v / std::sqrt(l2);
}

// Critically damped spring, integrated with the usual polynomial approximation of exp(-w dt).
Vec3 SmoothDamp(const Vec3& current, const Vec3& targetIn, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
  // Written as a negation so that a NaN dt is also rejected; velocity is left untouched.
  if (!(dt > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Limiting the offset to maxSpeed * smoothTime caps the speed by aiming at a nearer temporary
  // target. The overshoot test below still uses targetIn.
  Vec3 change = ClampMagnitude(current - targetIn, maxSpeed * smoothTime);
  Vec3 target = current - change;
  // Must be computed before velocity is overwritten, since both the new velocity and the new
  // position depend on the old one.
  Vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  Vec3 out = target + (change + temp) * e;
  // Positive when the result lies beyond the real target, seen from the starting point.
  if (glm::dot(targetIn - current, out - targetIn) > 0.0f) {
    out = targetIn;  // never past the target
    velocity = kVec3Zero;
  }
  return out;
}

// ---- Scalars --------------------------------------------------------------------------------

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float targetIn, float& velocity, float smoothTime, float dt, float maxSpeed) {
  if (!(dt > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float maxChange = maxSpeed * smoothTime;
  float change = Clamp(current - targetIn, -maxChange, maxChange);
  float target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // One comparison covers both directions. Going from 0 to 10 with out = 10.2 both sides are true;
  // going from 10 to 0 with out = -0.2 both are false. Either way the value snaps to the target
  // and stops.
  if ((targetIn - current > 0.0f) == (out > targetIn)) {
    out = targetIn;
    velocity = 0.0f;
  }
  return out;
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  // floor rather than truncation makes negative values wrap upwards: Repeat(-1, 360) is 359.
  float r = t - std::floor(t / length) * length;
  if (r < 0.0f || r >= length) r = 0.0f;  // rounding at the wrap
  return r;
}

float PingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float r = Repeat(t, length * 2.0f);
  // Folds a wrap of twice the length back on itself. For t = 5 and length 3, r = 5 and the result
  // is 3 - 2 = 1.
  return length - std::fabs(r - length);
}

float DeltaAngle(float current, float target) {
  // The result is the shorter way round, above -180 and up to 180. From 350 to 10 it is 20, and
  // from 10 to 350 it is -20.
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float d = DeltaAngle(current, target);
  // Arrival returns target itself, but steps before it are not wrapped: 350 towards 10 by 15 gives
  // 365.
  if (std::fabs(d) <= maxDelta) return target;
  return MoveTowards(current, current + d, maxDelta);
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

int RoundHalfToEven(float v) {
  if (std::isnan(v)) return 0;
  double d = v;
  // Limits are applied before the cast, because converting an out-of-range value to int is
  // undefined.
  if (d >= double(INT_MAX)) return INT_MAX;
  if (d <= double(INT_MIN)) return INT_MIN;
  double f = std::floor(d);
  double frac = d - f;
  double r = f;
  // An exact half moves up only from an odd floor: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3
  // and gives -2.
  if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0)) r = f + 1.0;
  if (r >= double(INT_MAX)) return INT_MAX;
  return int(r);
}

int FloorMod(int a, int b) {
  if (b == 0 || b == -1) return 0;  // -1 also dodges INT_MIN % -1
  int r = a % b;
  // The result takes the sign of b, where % follows a: -1 mod 4 gives 3, and 1 mod -4 gives -3.
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  return r;
}

float FloorMod(float a, float b) {
  if (b == 0.0f) return 0.0f;
  float r = std::fmod(a, b);
  if (r != 0.0f && ((r < 0.0f) != (b < 0.0f))) r += b;
  return r;
}

bool Approximately(float a, float b) {
  // The tolerance is relative for larger values, with a fixed minimum that takes over near zero,
  // where a relative one would shrink to nothing.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
}

// Zero counts as positive, so the result is never 0.
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// ---- Boxes and rectangles -------------------------------------------------------------------

Bounds Bounds::FromMinMax(const Vec3& min, const Vec3& max) {
  Bounds b;
  b.SetMinMax(min, max);
  return b;
}

void Bounds::SetMinMax(const Vec3& min, const Vec3& max) {
  // The corners are not sorted: a min above max on some axis gives a negative extent there.
  extents = (max - min) * 0.5f;
  center = min + extents;
}

bool Bounds::Contains(const Vec3& p) const {
  Vec3 lo = Min(), hi = Max();
  // Faces belong to the box, and touching boxes intersect. Rect below is stricter.
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  Vec3 lo = Min(), hi = Max(), olo = o.Min(), ohi = o.Max();
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

Vec3 Bounds::ClosestPoint(const Vec3& p) const { return glm::clamp(p, Min(), Max()); }

float Bounds::SqrDistance(const Vec3& p) const {
  Vec3 d = p - ClosestPoint(p);
  return glm::dot(d, d);
}

// The current corners always take part, so start from a box that already covers something wanted,
// not from a placeholder.
void Bounds::Encapsulate(const Vec3& p) { SetMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
void Bounds::Encapsulate(const Bounds& b) { SetMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max())); }
// `amount` is added to the full size, so each face moves by half of it.
void Bounds::Expand(float amount) { extents += Vec3(amount * 0.5f); }

bool Rect::Contains(const Vec2& p) const {
  // The maximum edges are excluded, so a point on the border between two adjacent rectangles
  // belongs to just one.
  return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
}

bool Rect::Overlaps(const Rect& o) const {
  return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
}

// ---- Matrices -------------------------------------------------------------------------------

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  // Applied right to left: scale, then rotation, then translation.
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

// w = 1 picks up the translation; the vector form uses w = 0 and ignores it. The resulting w is
// dropped without a divide, so these suit affine matrices.
Vec3 TransformPoint(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }
Vec3 TransformVector(const Mat4& m, const Vec3& v) { return Vec3(m * Vec4(v, 0.0f)); }
// Inverts m on each call, so m must be invertible; for many points, inverting once is cheaper.
Vec3 InverseTransformPoint(const Mat4& m, const Vec3& p) { return Vec3(glm::inverse(m) * Vec4(p, 1.0f)); }
Vec3 InverseTransformVector(const Mat4& m, const Vec3& v) { return Vec3(glm::inverse(m) * Vec4(v, 0.0f)); }

}  // namespace eng
