#pragma once
// The audio mixer: named groups in a tree under the master output, each with a volume and a
// low-pass cutoff, and snapshots (stored mixes) that the mixer moves between over a time.
// Defined in assets/audio/mixer.json (see docs/audio.md); without it the mixer has one group,
// "Master", and one snapshot, "Normal".
#include "engine/core/reflect.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioMixer {
 public:
  static constexpr float kOpenCutoff = 22000;  // Hz: a low-pass this high lets everything through

  AudioMixer();
  // Replaces the definition; throws std::runtime_error naming the fault.
  void Load(const nlohmann::json& j);

  int FindGroup(std::string_view name) const;
  // Product of the volumes from the group up to the master; -1 (no group) gives 1.
  float GroupVolume(int group) const;
  // Lowest cutoff from the group up to the master.
  float GroupCutoff(int group) const;

  // Starts moving every group toward the snapshot's values over `seconds` (0: at once). False
  // (and one log line) for an unknown snapshot.
  bool TransitionTo(std::string_view snapshot, float seconds);
  const std::string& currentSnapshot() const { return current_; }  // the target of the last transition
  bool inTransition() const { return elapsed_ < duration_; }
  // Advances transitions (the audio module calls this on unscaled time).
  void Advance(float dt);
  bool HasSnapshot(std::string_view name) const;

 private:
  struct Group {
    std::string name;
    int parent = -1;
    float volume = 1, cutoff = kOpenCutoff;
    float fromVolume = 1, fromCutoff = kOpenCutoff, toVolume = 1, toCutoff = kOpenCutoff;
  };
  struct Setting {
    int group;
    float volume, cutoff;
  };
  struct Snapshot {
    std::string name;
    std::vector<Setting> settings;  // groups it does not name stay at volume 1, cutoff open
  };
  void Apply(float w);

  std::vector<Group> groups_;
  std::vector<Snapshot> snapshots_;
  std::string current_;
  float elapsed_ = 0, duration_ = 0;
};

// A stored mix, as a scene field: the snapshot's name ("Normal", "Underwater") or null.
struct AudioMixerSnapshot {
  std::string name;
  // Moves the running mixer to this snapshot over `seconds`.
  void TransitionTo(float seconds) const;
  explicit operator bool() const { return !name.empty(); }
};

template <>
struct Codec<AudioMixerSnapshot> {
  static json Save(const AudioMixerSnapshot& s, SaveContext&) { return s.name.empty() ? json(nullptr) : json(s.name); }
  static void Load(AudioMixerSnapshot& s, const json& j, LoadContext& ctx) {
    if (j.is_null()) { s.name.clear(); return; }
    if (!j.is_string()) ctx.Fail("expected a mixer snapshot name or null");
    s.name = j.get<std::string>();
  }
};

}  // namespace eng
