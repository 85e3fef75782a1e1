#pragma once
// Engine math on glm. Conventions (docs/math.md): y up, left-handed (x right, z forward);
// angles are degrees at every interface; Euler(x, y, z) applies z (roll), then x (pitch),
// then y (yaw): q = qy * qx * qz; EulerAngles reads back in [0, 360); a Quat rotates a
// vector with q * v.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline const Vec3 kVec3Zero{0.0f, 0.0f, 0.0f};
inline const Vec3 kVec3One{1.0f, 1.0f, 1.0f};
inline const Vec3 kVec3Up{0.0f, 1.0f, 0.0f};
inline const Vec3 kVec3Right{1.0f, 0.0f, 0.0f};
inline const Vec3 kVec3Forward{0.0f, 0.0f, 1.0f};
inline const Quat kQuatIdentity{1.0f, 0.0f, 0.0f, 0.0f};  // glm order: w, x, y, z

// ---- Colour ---------------------------------------------------------------------------------
// Linear RGBA floats, nominally 0..1 (not clamped: values above 1 are allowed for emission).
struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  explicit Color(const Vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  Vec4 ToVec4() const { return {r, g, b, a}; }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Cyan() { return {0, 1, 1, 1}; }
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  friend bool operator==(const Color&, const Color&) = default;
  friend Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  friend Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
  friend Color operator*(float s, const Color& x) { return x * s; }
};

// t clamped to 0..1.
Color Lerp(const Color& a, const Color& b, float t);
Color LerpUnclamped(const Color& a, const Color& b, float t);

// ---- Rotations ------------------------------------------------------------------------------
// Degrees. Applies z (roll) first, then x (pitch), then y (yaw).
Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
// Inverse of Euler: each angle in [0, 360). Pitch comes back in [0, 90] or [270, 360); near
// pitch +-90 (gimbal lock) roll reads as 0 and yaw carries the whole turn about y.
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Forward maps +z to `forward` and +y as close to `up` as possible. Zero forward: identity.
// Forward parallel to up: the shortest-arc rotation from +z to forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = kVec3Up);
// Shortest-arc rotation from one direction to another (180 degrees about a perpendicular axis
// when opposite; identity when either is zero).
Quat FromToRotation(const Vec3& from, const Vec3& to);
// Turns `from` towards `to` by at most maxDegrees, never past it. maxDegrees <= 0: no turn.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Shortest path; t clamped to 0..1 / not clamped. Results are normalised.
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
Quat Lerp(const Quat& a, const Quat& b, float t);
Quat LerpUnclamped(const Quat& a, const Quat& b, float t);
// Smallest angle in degrees (0..180) turning a into b.
float Angle(const Quat& a, const Quat& b);
Quat Inverse(const Quat& q);
Quat Normalize(const Quat& q);
// Yaw of a direction in degrees: atan2(x, z), in (-180, 180]. +z is 0, +x is 90.
float Yaw(const Vec3& direction);

// ---- Vectors --------------------------------------------------------------------------------
// Unsigned angle in degrees (0..180); 0 when either vector is (near) zero.
float Angle(const Vec3& from, const Vec3& to);
// Angle(from, to) with the sign of dot(axis, cross(from, to)): the sign of the AngleAxis turn
// about axis that takes from to to. About +y, +z to +x is +90 (a positive yaw turns right).
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
// Moves by at most maxDelta; never overshoots.
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Turns the direction by at most maxDegrees and changes the length by at most maxMagnitudeDelta.
Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxDegrees, float maxMagnitudeDelta);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
Vec2 Lerp(const Vec2& a, const Vec2& b, float t);
Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
Vec3 Project(const Vec3& v, const Vec3& onNormal);
Vec3 Reflect(const Vec3& direction, const Vec3& normal);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Vec2 ClampMagnitude(const Vec2& v, float maxLength);
// Unit vector, or zero for a (near) zero vector (never NaN).
Vec3 SafeNormalize(const Vec3& v);
Vec2 SafeNormalize(const Vec2& v);
// Critically damped spring towards target. `velocity` is the caller's state between calls;
// deltaTime <= 0 returns current unchanged. smoothTime is about the time to reach the target.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = kInfinity);

// ---- Scalars --------------------------------------------------------------------------------
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where v lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);
// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Interpolates along the shortest way round; t clamped.
float LerpAngle(float a, float b, float t);
// t wrapped into [0, length) (length > 0); 0 when length <= 0.
float Repeat(float t, float length);
// Bounces between 0 and length.
float PingPong(float t, float length);
// Nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -0.5 -> 0, -1.5 -> -2).
// Independent of the FPU rounding mode. NaN gives 0; out-of-range values saturate.
int RoundHalfToEven(float v);
// Modulo with the sign of the divisor: FloorMod(-1, 3) == 2. A zero divisor gives 0.
int FloorMod(int a, int b);
float FloorMod(float a, float b);
// Equal within a relative 1e-6 or a small absolute floor.
bool Approximately(float a, float b);
// 1 for v >= 0 (including 0), -1 otherwise.
float Sign(float v);

// ---- Boxes and rectangles -------------------------------------------------------------------
// Axis-aligned box by centre and half size. Contains and Intersects include the faces.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};

  Bounds() = default;
  Bounds(const Vec3& center_, const Vec3& size) : center(center_), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vec3& min, const Vec3& max);

  Vec3 Size() const { return extents * 2.0f; }
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  float Top() const { return center.y + extents.y; }
  void SetMinMax(const Vec3& min, const Vec3& max);
  bool Contains(const Vec3& p) const;
  bool Intersects(const Bounds& other) const;
  // The point of the box nearest p (p itself when inside).
  Vec3 ClosestPoint(const Vec3& p) const;
  float SqrDistance(const Vec3& p) const;
  // Grows to include the point or box.
  void Encapsulate(const Vec3& p);
  void Encapsulate(const Bounds& b);
  // Grows the size by amount on each axis.
  void Expand(float amount);
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// 2D rectangle from its minimum corner. Contains includes the minimum edges and excludes the
// maximum ones; a negative width or height spans the other way.
struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  Rect() = default;
  Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static Rect FromMinMax(const Vec2& min, const Vec2& max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  float XMin() const { return width < 0 ? x + width : x; }
  float YMin() const { return height < 0 ? y + height : y; }
  float XMax() const { return width < 0 ? x : x + width; }
  float YMax() const { return height < 0 ? y : y + height; }
  Vec2 Min() const { return {XMin(), YMin()}; }
  Vec2 Max() const { return {XMax(), YMax()}; }
  Vec2 Position() const { return {x, y}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(const Vec2& p) const;
  bool Overlaps(const Rect& other) const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// ---- Matrices -------------------------------------------------------------------------------
// Translation * rotation * scale: scales first, then rotates, then moves.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
Vec3 TransformPoint(const Mat4& m, const Vec3& p);
// Direction with scale, no translation.
Vec3 TransformVector(const Mat4& m, const Vec3& v);
Vec3 InverseTransformPoint(const Mat4& m, const Vec3& p);
Vec3 InverseTransformVector(const Mat4& m, const Vec3& v);

}  // namespace eng
