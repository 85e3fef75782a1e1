#pragma once
// Table sine and cosine (628 entries, one per hundredth of a radian) and small vector helpers.
#include "engine/math/math.h"

#include <array>
#include <cstdint>

class FastMath {
 public:
  static constexpr int TableSize = 628;
  static constexpr float halfPi = 1.5707963705062866f;

  static inline bool isInit = false;
  static inline std::array<float, TableSize> sineTable{};
  static inline std::array<float, TableSize> cosineTable{};

  // Builds the tables once.
  static void Init();

  // The entry at the argument in hundredths, truncated, modulo 628; 0 before Init.
  static float Sin(float x) { return isInit ? sineTable[Index(x)] : 0.0f; }
  static float Cos(float x) { return isInit ? cosineTable[Index(x)] : 0.0f; }

  static eng::Vec2 Vec3To2(const eng::Vec3& v) { return {v.x, v.z}; }
  static eng::Vec3 Vec2To3(const eng::Vec2& v) { return {v.x, 0.0f, v.y}; }
  static eng::Vec3 FlatVec3(const eng::Vec3& v) { return {v.x, 0.0f, v.z}; }
  // Exact sine and cosine, not the tables.
  static eng::Vec3 GetPointOnCircle(float a);

  // Whether a line from pos to pos + dir x length hits a solid collider on `layers` (triggers
  // are passed through).
  static bool Raycast(const eng::Vec3& pos, const eng::Vec3& dir, float length, int layers);

  // Perlin noise mapped from 0..1 to -1..1.
  static float PerlinNoiseAxis(float x, float y);

  static std::int64_t GetNanoTime();

  // Table index of an argument. Arguments whose hundredths do not fit an int are reduced in
  // floating point, and NaN or infinite ones read index 0, so no conversion overflows.
  static int Index(float x);
};
