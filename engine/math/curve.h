#pragma once
// Keyframe curves, colour gradients and paths through points.
#include "engine/math/math.h"

#include <vector>

namespace eng {

// Tangents are slopes (value per unit of time). A non-finite tangent on either side of a span
// holds the left key's value across it (a step).
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// Cubic Hermite between keys; before the first key and after the last the end values hold.
// No keys evaluates to 0.
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);  // sorted by time (stable for equal times)

  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve EaseInOut(float t0, float v0, float t1, float v1);
  static Curve Constant(float t0, float t1, float value);

  float Evaluate(float t) const;
  const std::vector<Keyframe>& Keys() const { return keys_; }
  int KeyCount() const { return int(keys_.size()); }
  // Inserts keeping time order; returns the new key's index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  friend bool operator==(const Curve&, const Curve&) = default;

 private:
  std::vector<Keyframe> keys_;
};

struct GradientColorKey {
  Color color;  // alpha ignored: alpha comes from the alpha keys
  float time = 0.0f;
  friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
  friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

// Colour over 0..1: rgb blends linearly between colour keys, alpha between alpha keys, each
// holding its end values outside its keys. Without colour keys rgb is white; without alpha keys
// alpha is 1.
class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  Color Evaluate(float t) const;
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }
  friend bool operator==(const Gradient&, const Gradient&) = default;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

// A path through its points: straight segments or a Catmull-Rom curve passing through every
// point. The parameter u runs from 0 at the first point to SegmentCount() at the last
// (PointCount() - 1 for an open path; a closed path adds the segment back to the first point).
// Queries clamp at the ends: u below 0 or a distance below 0 gives the start, beyond the end
// gives the end; callers that loop wrap the distance themselves. An empty path has length 0 and
// every position is the origin; one point gives that point.
class CurvePath {
 public:
  enum class Mode { Linear, CatmullRom };

  CurvePath() = default;
  explicit CurvePath(std::vector<Vec3> points, Mode mode = Mode::CatmullRom, bool closed = false);

  const std::vector<Vec3>& Points() const { return points_; }
  int PointCount() const { return int(points_.size()); }
  int SegmentCount() const;
  bool Empty() const { return points_.empty(); }
  Mode GetMode() const { return mode_; }
  bool Closed() const { return closed_; }
  // Arc length (the curve is measured finely enough for gameplay, not exactly).
  float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

  Vec3 PositionAtParameter(float u) const;
  Vec3 PositionAtDistance(float distance) const;
  float ParameterAtDistance(float distance) const;

 private:
  static constexpr int kSamplesPerSegment = 32;
  Vec3 Point(int i) const;  // with the end rule for Catmull-Rom neighbours
  void Measure();

  std::vector<Vec3> points_;
  Mode mode_ = Mode::CatmullRom;
  bool closed_ = false;
  std::vector<float> cumulative_;  // arc length at each sample, kSamplesPerSegment per segment
};

}  // namespace eng
