#pragma once
// Binding clips to the objects they move, sampling them and writing the result. Shared by the
// animator and the clip player.
#include "engine/anim/binding.h"
#include "engine/anim/clip.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <cstdint>
#include <map>
#include <vector>

namespace eng {

class Object;

// One value per bound property, with a flag for the ones a sample wrote.
struct Pose {
  std::vector<float> value;
  std::vector<std::uint8_t> has;
  void Reset(std::size_t n) {
    value.assign(n, 0.0f);
    has.assign(n, 0);
  }
};

class PoseBindings {
 public:
  // Resolves every curve of the clips below root; properties nothing can drive are skipped with
  // one log line. Records each property's current value as its rest value.
  void Bind(Object& root, const std::vector<AnimClipPtr>& clips);
  bool bound() const { return bound_; }
  std::size_t size() const { return bindings_.size(); }

  // The clip at time t (seconds, already wrapped or clamped) into pose.
  void Sample(const AnimClip& clip, float t, Pose& pose) const;
  // Writes every property the pose holds.
  void Apply(const Pose& pose);
  // Writes the rest values back.
  void ApplyRest();
  float rest(std::size_t i) const { return bindings_[i].rest; }

 private:
  struct Target {
    Handle<Object> object;
    bool wroteRotation = false;
    Quat lastRotation{1, 0, 0, 0};
    Vec3 lastEuler{0.0f};  // kept so that angles written stay as written (no re-decomposition)
  };
  struct Binding {
    int target = -1;
    int channel = -1;  // transform channel, or -1 for a custom accessor
    PropertyAccessor custom;
    float rest = 0;
  };
  float Read(const Binding& b) const;

  bool bound_ = false;
  std::vector<Target> targets_;
  std::vector<Binding> bindings_;
  std::map<const AnimClip*, std::vector<int>> curveBinding_;  // per clip: curve index -> binding (-1: none)
};

// Events of a clip whose times the playhead crossed going from prev to cur (seconds of unwrapped
// state time; a looping clip repeats its events every cycle). The interval is [prev, cur): an
// event fires once, including one at the very start; nothing fires when the time stands still.
void CollectEvents(const AnimClip& clip, double prev, double cur, std::vector<const AnimEvent*>& out);

// Sends events to the components of the receiver object that have a method by that name. Stops
// when the receiver or the sender goes away during a call.
void DispatchEvents(Object& receiver, const Tracked& sender, const std::vector<const AnimEvent*>& events,
                    const std::string& clipName);

}  // namespace eng
