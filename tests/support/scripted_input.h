#pragma once
// Writing the executable's --input script for the black-box tests: key taps and holds, axes, whole
// recorded routes shifted to where they start, and walks across open ground toward named points.
#include "support/dump.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace twk::test {

// One key going down or up at a frame of a recorded route.
struct Press {
  int frame;
  const char* key;
  bool down;
};

// The lines of one --input file, written in any frame order (the game orders them by frame and
// keeps the file's order within a frame).
class InputScript {
 public:
  InputScript& Key(int frame, const std::string& key, bool down) {
    text_ += KeyLine(frame, key, down) + "\n";
    return *this;
  }
  // A key held for two frames, as a player taps it.
  InputScript& Tap(int frame, const std::string& key) { return Key(frame, key, true).Key(frame + 2, key, false); }
  // Taps of keys, one every `gap` frames from `first`; returns the frame after the last.
  int Taps(int first, int gap, std::initializer_list<const char*> keys) {
    for (const char* k : keys) Tap(first, k), first += gap;
    return first;
  }
  // The same key tapped every `gap` frames in [first, end).
  InputScript& TapEvery(const std::string& key, int first, int end, int gap) {
    for (int f = first; f < end; f += gap) Tap(f, key);
    return *this;
  }
  InputScript& Axis(int frame, const std::string& axis, float value) {
    text_ += R"({"frame":)" + std::to_string(frame) + R"(,"axis":")" + axis + R"(","value":)" + std::to_string(value) +
             "}\n";
    return *this;
  }
  // A recorded route whose frame 0 is `start` here.
  InputScript& Route(const std::vector<Press>& route, int start) {
    for (const Press& p : route) Key(start + p.frame, p.key, p.down);
    return *this;
  }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// Walks the bear across open, flat ground in straight legs, with the keyboard's stick and the
// camera key: each leg turns the bear toward the next point (the stick held that way relative to
// the camera), puts the camera behind it again (R), and runs (W) for as long as the distance
// takes. The walker starts with the camera behind a bear standing still at (x, z), facing `yaw`
// degrees (atan2(dx, dz): 0 is +z). The legs are open-loop: each starts where the last was meant
// to end, so keep them few and short near what must be hit.
class GroundWalker {
 public:
  // The bear's run on flat ground: about kRunSpeed units a frame at 60 frames a second once up to
  // speed, kRunLoss units fewer in all for the start and the stop.
  static constexpr float kRunSpeed = 0.1488f;
  static constexpr float kRunLoss = 1.1f;
  static constexpr int kTurnFrames = 14;     // the stick held until the bear faces its new way
  static constexpr float kTurnStick = 0.3f;  // a light push: the bear turns almost on the spot, so
                                             // the camera's automatic follow hardly swings
  static constexpr float kTurnAdvance = 0.5f;  // units the bear moves on while it turns
  static constexpr int kSettleFrames = 20;  // after a run, until the bear stands still

  GroundWalker(InputScript& script, int frame, float x, float z, float yaw)
      : script_(script), frame_(frame), x_(x), z_(z), yaw_(yaw) {}

  // One straight leg to (x, z), stopping `stopShort` units before it; returns the frame at which
  // the bear stands there.
  int To(float x, float z, float stopShort = 0.0f) {
    const float dx = x - x_, dz = z - z_;
    const float heading = std::atan2(dx, dz) * 180.0f / kPi;
    float turn = std::remainder(heading - yaw_, 360.0f);
    if (std::fabs(turn) > 1.0f) {
      const float r = turn * kPi / 180.0f;
      script_.Axis(frame_, "MoveX", kTurnStick * std::sin(r)).Axis(frame_, "MoveY", kTurnStick * std::cos(r));
      frame_ += kTurnFrames;
      script_.Axis(frame_, "MoveX", 0).Axis(frame_, "MoveY", 0);
    }
    const float advance = std::fabs(turn) > 1.0f ? kTurnAdvance : 0.0f;
    script_.Tap(frame_, "R");
    frame_ += 2;
    const float distance = std::hypot(dx, dz) - stopShort - advance;
    const int run = static_cast<int>(std::lround((distance + kRunLoss) / kRunSpeed));
    script_.Key(frame_, "W", true).Key(frame_ + run, "W", false);
    frame_ += run + kSettleFrames;
    x_ = x - stopShort * std::sin(heading * kPi / 180.0f), z_ = z - stopShort * std::cos(heading * kPi / 180.0f);
    yaw_ = heading;
    return frame_;
  }
  // Straight legs through the points in turn.
  int Through(std::initializer_list<std::pair<float, float>> points) {
    for (const auto& [x, z] : points) To(x, z);
    return frame_;
  }
  // Nothing pressed for a while (a cinematic holding the bear, a panel opening).
  int Wait(int frames) { return frame_ += frames; }
  // Where the bear is known to stand now, when something other than the walk moved it (the camera
  // must be behind it again: tap R and wait first).
  void StandsAt(float x, float z) { x_ = x, z_ = z; }
  int frame() const { return frame_; }

 private:
  static constexpr float kPi = 3.14159265358979f;
  InputScript& script_;
  int frame_;
  float x_, z_, yaw_;
};

}  // namespace twk::test
