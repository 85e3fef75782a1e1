/*
 * Reads a mixer definition from JSON and works out the volume and cutoff each group has at the
 * moment. Load builds groups and snapshots, then calls TransitionTo, which notes for each group
 * where it stands and where it should go. Advance moves a shared clock, and Apply turns that clock
 * into live values. GroupVolume and GroupCutoff combine the live values along the parent chain, so
 * they follow a running transition without knowing about it.
 */
#include "engine/audio/mixer.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/math/json_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace eng {

using nlohmann::json;

using json_check::Fail;

AudioMixer::AudioMixer() {
  // Group 0 is the root, and its parent stays -1, which ends the walks in GroupVolume and
  // GroupCutoff.
  groups_.push_back(Group{"Master"});
  snapshots_.push_back(Snapshot{"Normal", {}});
  current_ = "Normal";
}

// Everything is built in local variables and moved into the members after the last check, so a
// definition that fails partway leaves the running mix as it was.
void AudioMixer::Load(const json& j) {
  if (!j.is_object()) Fail("a mixer must be a JSON object");
  json_check::OnlyKeys(j, {"groups", "snapshots", "default"}, "the mixer");
  std::vector<Group> groups{Group{"Master"}};
  auto find = [&](const std::string& n) {
    for (std::size_t i = 0; i < groups.size(); ++i)
      if (groups[i].name == n) return int(i);
    return -1;
  };
  if (j.contains("groups")) {
    if (!j["groups"].is_array()) Fail("\"groups\" must be an array");
    for (const json& g : j["groups"]) {
      if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) Fail("a group needs a \"name\"");
      const std::string name = g["name"].get<std::string>();
      if (find(name) >= 0) Fail("group " + name + " appears twice");
      Group grp{name};
      grp.parent = 0;
      if (g.contains("parent")) {
        if (!g["parent"].is_string()) Fail("group " + name + ": \"parent\" must be a group name");
        // The group itself is not in the list yet, so a parent's index is lower than its child's.
        // That rules out cycles, and the parent walks end.
        grp.parent = find(g["parent"].get<std::string>());
        if (grp.parent < 0) Fail("group " + name + ": parent must be listed before it");
      }
      groups.push_back(grp);
    }
  }
  std::vector<Snapshot> snaps;
  if (j.contains("snapshots")) {
    if (!j["snapshots"].is_array()) Fail("\"snapshots\" must be an array");
    for (const json& s : j["snapshots"]) {
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) Fail("a snapshot needs a \"name\"");
      Snapshot snap{s["name"].get<std::string>(), {}};
      for (auto& x : snaps)
        if (x.name == snap.name) Fail("snapshot " + snap.name + " appears twice");
      if (s.contains("groups")) {
        if (!s["groups"].is_object()) Fail("snapshot " + snap.name + ": \"groups\" maps group names to settings");
        for (auto& [gname, set] : s["groups"].items()) {
          const int gi = find(gname);
          if (gi < 0) Fail("snapshot " + snap.name + ": no group " + gname);
          if (!set.is_object()) Fail("snapshot " + snap.name + ": settings of " + gname + " must be an object");
          Setting st{gi, 1, kOpenCutoff};
          for (auto& [k, v] : set.items()) {
            if (!v.is_number()) Fail(fmt::format("snapshot {}: {}.{} must be a number", snap.name, gname, k));
            const float x = v.get<float>();
            if (k == "volume") {
              if (!(x >= 0 && x <= 4)) Fail(fmt::format("snapshot {}: {}.volume must be 0 to 4", snap.name, gname));
              st.volume = x;
            } else if (k == "lowpass") {
              if (!(x >= 10 && x <= kOpenCutoff)) Fail(fmt::format("snapshot {}: {}.lowpass must be 10 to 22000 Hz", snap.name, gname));
              st.cutoff = x;
            } else {
              Fail(fmt::format("snapshot {}: unknown setting {}", snap.name, k));
            }
          }
          snap.settings.push_back(st);
        }
      }
      snaps.push_back(std::move(snap));
    }
  }
  if (snaps.empty()) snaps.push_back(Snapshot{"Normal", {}});
  std::string def = snaps.front().name;
  if (j.contains("default")) {
    if (!j["default"].is_string()) Fail("\"default\" must be a snapshot name");
    def = j["default"].get<std::string>();
    if (std::none_of(snaps.begin(), snaps.end(), [&](const Snapshot& s) { return s.name == def; }))
      Fail("default snapshot " + def + " does not exist");
  }
  groups_ = std::move(groups);
  snapshots_ = std::move(snaps);
  elapsed_ = duration_ = 0;
  // The settings hold indices into groups_, so both lists are in place before this call; zero
  // seconds applies the default mix at once.
  TransitionTo(def, 0);
}

int AudioMixer::FindGroup(std::string_view name) const {
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == name) return int(i);
  return -1;
}

float AudioMixer::GroupVolume(int g) const {
  float v = 1;
  // Volumes multiply: a group at 0.8 under a master at 0.5 gives 0.4.
  for (int i = g; i >= 0 && i < int(groups_.size()); i = groups_[i].parent) v *= groups_[i].volume;
  return v;
}

float AudioMixer::GroupCutoff(int g) const {
  float c = kOpenCutoff;
  for (int i = g; i >= 0 && i < int(groups_.size()); i = groups_[i].parent) c = std::min(c, groups_[i].cutoff);
  return c;
}

bool AudioMixer::HasSnapshot(std::string_view name) const {
  return std::any_of(snapshots_.begin(), snapshots_.end(), [&](const Snapshot& s) { return s.name == name; });
}

bool AudioMixer::TransitionTo(std::string_view name, float seconds) {
  const Snapshot* snap = nullptr;
  for (auto& s : snapshots_)
    if (s.name == name) snap = &s;
  if (!snap) {
    // Static, so an unknown name is logged once per run, whichever mixer is asked.
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(name)).second) log::Warn("audio mixer: no snapshot \"{}\"", name);
    return false;
  }
  // From wherever the mix stands now (also mid-transition) toward the snapshot.
  for (Group& g : groups_) {
    g.fromVolume = g.volume;
    g.fromCutoff = g.cutoff;
    // Neutral targets come first, so a group the snapshot does not name returns to them instead of
    // keeping the previous mix.
    g.toVolume = 1;
    g.toCutoff = kOpenCutoff;
  }
  for (const Setting& s : snap->settings) {
    groups_[s.group].toVolume = s.volume;
    groups_[s.group].toCutoff = s.cutoff;
  }
  current_ = snap->name;
  elapsed_ = 0;
  duration_ = std::max(0.0f, seconds);
  // With no duration inTransition() is false and Advance would return early, so the values are set
  // here.
  if (duration_ <= 0) Apply(1);
  return true;
}

void AudioMixer::Advance(float dt) {
  if (!inTransition()) return;
  // Time stops at duration_, so the last step has a weight of exactly 1 and lands on the targets.
  elapsed_ = std::min(duration_, elapsed_ + std::max(0.0f, dt));
  Apply(duration_ > 0 ? elapsed_ / duration_ : 1);
}

// Writes the live values for weight w, 0 at the start and 1 at the target. Halfway from 22000 Hz
// to 220 Hz the cutoff is 2200, not 11110. The logarithm needs cutoffs above zero, which Load
// ensures with its minimum of 10.
void AudioMixer::Apply(float w) {
  for (Group& g : groups_) {
    g.volume = g.fromVolume + (g.toVolume - g.fromVolume) * w;
    // Cutoffs move evenly in pitch (log frequency), as the ear hears them.
    g.cutoff = w >= 1 ? g.toCutoff
                      : std::exp(std::log(g.fromCutoff) + (std::log(g.toCutoff) - std::log(g.fromCutoff)) * w);
    if (w >= 1) g.volume = g.toVolume;
  }
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
  // An empty name is the null of scene data and leaves the mix alone.
  if (name.empty()) return;
  if (AudioMixer* m = Audio::mixer()) m->TransitionTo(name, seconds);
}

}  // namespace eng
