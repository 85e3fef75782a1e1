/*
 * Evaluates keyframed curves, colour gradients and paths through 3D points. Curves and gradients
 * keep their keys sorted by time, find the pair around t and blend between them, holding the end
 * keys' values outside the range. A path is measured once on construction into a table of running
 * lengths, which turns a distance into a parameter and then a position. That table depends on the
 * points, the mode and the closed flag, so a change to one of them needs a new Measure.
 */
#include "engine/math/curve.h"

#include <algorithm>
#include <cmath>

namespace eng {

// ---- Curve ----------------------------------------------------------------------------------

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Evaluate's binary search needs this order. Being stable, the sort keeps keys of equal time as
  // given, so two keys at one inner time form a step that takes the later key's value from that
  // time on.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // With both tangents equal to the slope the cubic becomes a straight line: (0, 0) to (2, 4) has
  // slope 2 and gives 2 at t = 1. Equal times get slope 0 to avoid dividing by zero.
  float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
  return Curve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

// Flat tangents reduce the blend to 3s² - 2s³, so a quarter of the way from 0 to 1 gives about
// 0.156.
Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}); }

Curve Curve::Constant(float t0, float t1, float value) { return Curve({{t0, value, 0, 0}, {t1, value, 0, 0}}); }

// Inserts after keys of the same time and returns the new index; indices from there on move up by
// one.
int Curve::AddKey(const Keyframe& key) {
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  auto inserted = keys_.insert(it, key);
  return int(inserted - keys_.begin());
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The end checks leave t strictly inside the range, so hi is neither the first key nor end() and
  // hi - 1 exists.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& k1 = *hi;
  const Keyframe& k0 = *(hi - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  // An infinite tangent on either side of a span makes it a step: the left value holds until the
  // next key.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  float s = (t - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Cubic Hermite weights. Tangents are slopes per unit of time, hence the factor dt below to fit
  // them to s, which runs from 0 to 1.
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

// ---- Gradient -------------------------------------------------------------------------------

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  std::stable_sort(colorKeys_.begin(), colorKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

namespace {
// Index of the key span holding t and the blend within it; both keys equal at the ends.
template <class Key>
void Span(const std::vector<Key>& keys, float t, size_t& i0, size_t& i1, float& f) {
  // Needs a non-empty list, which Evaluate checks before each call.
  f = 0.0f;
  if (std::isnan(t) || t <= keys.front().time) {
    i0 = i1 = 0;
    return;
  }
  if (t >= keys.back().time) {
    i0 = i1 = keys.size() - 1;
    return;
  }
  // Ends because t is before the last key. For keys at 0, 0.4 and 1, t = 0.5 gives i1 = 2, i0 = 1
  // and f = 0.1 / 0.6.
  i1 = 1;
  while (keys[i1].time <= t) ++i1;
  i0 = i1 - 1;
  float dt = keys[i1].time - keys[i0].time;
  f = dt > 0.0f ? (t - keys[i0].time) / dt : 1.0f;
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  Color c = Color::White();
  if (!colorKeys_.empty()) {
    size_t i0, i1;
    float f;
    Span(colorKeys_, t, i0, i1, f);
    c = LerpUnclamped(colorKeys_[i0].color, colorKeys_[i1].color, f);
  }
  // Alpha comes from its own keys, so a colour key's alpha is overwritten; without alpha keys the
  // result is opaque.
  c.a = 1.0f;
  if (!alphaKeys_.empty()) {
    size_t i0, i1;
    float f;
    Span(alphaKeys_, t, i0, i1, f);
    c.a = LerpUnclamped(alphaKeys_[i0].alpha, alphaKeys_[i1].alpha, f);
  }
  return c;
}

// ---- CurvePath ------------------------------------------------------------------------------

CurvePath::CurvePath(std::vector<Vec3> points, Mode mode, bool closed)
    : points_(std::move(points)), mode_(mode), closed_(closed) {
  Measure();
}

// Four points make three segments when open and four when closed, the extra one leading back to
// the start.
int CurvePath::SegmentCount() const {
  int n = PointCount();
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

// An open path needs two points here; callers return early when there are no segments. Points at x
// = 1 and x = 3 put the mirrored Point(-1) at x = -1.
Vec3 CurvePath::Point(int i) const {
  int n = PointCount();
  if (closed_) return points_[size_t(FloorMod(i, n))];
  // Open ends: mirror the neighbour so the curve leaves the end heading at its neighbour.
  if (i < 0) return 2.0f * points_[0] - points_[1];
  if (i >= n) return 2.0f * points_[size_t(n - 1)] - points_[size_t(n - 2)];
  return points_[size_t(i)];
}

Vec3 CurvePath::PositionAtParameter(float u) const {
  int n = PointCount();
  if (n == 0) return kVec3Zero;
  int segments = SegmentCount();
  if (segments == 0) return points_[0];
  if (std::isnan(u) || u <= 0.0f) return points_[0];
  if (u >= float(segments)) return closed_ ? points_[0] : points_[size_t(n - 1)];
  // The whole part of u picks the segment and the rest the place in it: 2.25 is a quarter into the
  // third.
  int i = std::min(int(u), segments - 1);
  float s = u - float(i);
  Vec3 p1 = Point(i), p2 = Point(i + 1);
  if (mode_ == Mode::Linear) return p1 + (p2 - p1) * s;
  Vec3 p0 = Point(i - 1), p3 = Point(i + 2);
  float s2 = s * s, s3 = s2 * s;
  // A Catmull-Rom spline: it passes through p1 at s = 0 and p2 at s = 1, while p0 and p3 only
  // shape the tangents.
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * s3);
}

void CurvePath::Measure() {
  cumulative_.clear();
  int segments = SegmentCount();
  if (segments == 0) return;
  // One sample measures a straight segment exactly; a curved one is approximated by short chords.
  // Entry k belongs to parameter k / samples, and ParameterAtDistance must use the same count.
  int samples = mode_ == Mode::Linear ? 1 : kSamplesPerSegment;
  cumulative_.reserve(size_t(segments * samples + 1));
  cumulative_.push_back(0.0f);
  Vec3 prev = PositionAtParameter(0.0f);
  for (int k = 1; k <= segments * samples; ++k) {
    Vec3 p = PositionAtParameter(float(k) / float(samples));
    cumulative_.push_back(cumulative_.back() + glm::length(p - prev));
    prev = p;
  }
}

// Finds the table interval holding the distance and interpolates in it. Straight segments of
// length 2 and 4 give the table 0, 2, 6; distance 3 then has k = 2 and f = 0.25, so the parameter
// is 1.25.
float CurvePath::ParameterAtDistance(float distance) const {
  if (cumulative_.empty() || std::isnan(distance) || distance <= 0.0f) return 0.0f;
  int segments = SegmentCount();
  if (distance >= Length()) return float(segments);
  int samples = mode_ == Mode::Linear ? 1 : kSamplesPerSegment;
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
  size_t k = size_t(it - cumulative_.begin());  // cumulative_[k-1] <= distance < cumulative_[k]
  float d0 = cumulative_[k - 1], d1 = cumulative_[k];
  float f = d1 > d0 ? (distance - d0) / (d1 - d0) : 0.0f;
  return (float(k - 1) + f) / float(samples);
}

// Even steps in distance move at a near-even pace, whereas even steps in parameter cross long
// segments faster than short ones.
Vec3 CurvePath::PositionAtDistance(float distance) const {
  if (points_.size() == 1) return points_[0];
  return PositionAtParameter(ParameterAtDistance(distance));
}

}  // namespace eng
