/*
 * Connects clips to live objects. Bind gives each distinct path and property pair an index, Sample
 * writes curve values into a Pose at those indices, and Apply sends the pose to transforms and
 * custom setters. A Pose must be Reset to size() after Bind and before Sample, which indexes it
 * directly. Events travel separately: CollectEvents turns a playhead step into pointers into the
 * clip and DispatchEvents calls the methods, so the clip must stay alive between the two.
 */
#include "engine/anim/pose.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace eng {

// Starts from scratch, so rest values are whatever the objects hold at this call; binding again in
// mid-animation records the animated values.
void PoseBindings::Bind(Object& root, const std::vector<AnimClipPtr>& clips) {
  targets_.clear();
  bindings_.clear();
  curveBinding_.clear();
  std::map<std::pair<std::string, std::string>, int> seen;
  std::map<const Object*, int> targetOf;
  for (const AnimClipPtr& clip : clips) {
    // The map is keyed by address, so Sample finds just the clip objects passed here, not equal
    // copies.
    if (!clip || curveBinding_.count(clip.get())) continue;
    std::vector<int>& map = curveBinding_[clip.get()];
    for (const AnimCurve& c : clip->curves) {
      auto key = std::make_pair(c.path, c.property);
      // Clips driving the same property share one binding and one pose slot. A failed lookup is
      // remembered as -1 too, which keeps its warning to one per Bind.
      if (auto it = seen.find(key); it != seen.end()) {
        map.push_back(it->second);
        continue;
      }
      int index = -1;
      Object* target = c.path.empty() ? &root : root.Find(c.path);
      if (!target) {
        log::Warn("{}: clip {} animates \"{}\", which does not exist", root.path(), clip->name, c.path);
      } else {
        Binding b;
        b.channel = TransformChannel(c.property);
        if (b.channel < 0) {
          auto acc = ResolveCustomProperty(*target, c.property);
          // -2 is a local marker for a property nothing can drive; such a binding is not stored.
          if (acc && acc->get && acc->set) b.custom = std::move(*acc);
          else b.channel = -2;
        }
        if (b.channel == -2) {
          log::Warn("{}: clip {} animates {} of \"{}\", which nothing provides", root.path(), clip->name,
                    c.property, c.path);
        } else {
          // One Target per object, even when reached by different paths, lets Apply merge its
          // channels. It must be in targets_ before Read looks it up.
          auto [it, fresh] = targetOf.emplace(target, int(targets_.size()));
          if (fresh) targets_.push_back(Target{Handle<Object>(target)});
          b.target = it->second;
          b.rest = Read(b);
          index = int(bindings_.size());
          bindings_.push_back(std::move(b));
        }
      }
      seen.emplace(key, index);
      map.push_back(index);
    }
  }
  bound_ = true;
}

float PoseBindings::Read(const Binding& b) const {
  if (b.channel < 0) return b.custom.get();
  Object* o = targets_[b.target].object.get();
  if (!o) return 0;
  const Transform& t = o->transform();
  const int axis = b.channel % 3;
  switch (b.channel / 3) {
    case 0: return t.localPosition()[axis];
    case 1: return t.localEulerAngles()[axis];
    default: return t.localScale()[axis];
  }
}

// An unbound clip leaves the pose untouched. A later sample into the same pose overwrites shared
// slots, and the others keep their earlier values.
void PoseBindings::Sample(const AnimClip& clip, float t, Pose& pose) const {
  auto it = curveBinding_.find(&clip);
  if (it == curveBinding_.end()) return;
  const std::vector<int>& map = it->second;
  for (std::size_t i = 0; i < clip.curves.size() && i < map.size(); ++i) {
    if (map[i] < 0) continue;
    pose.value[map[i]] = clip.curves[i].curve.Evaluate(t);
    pose.has[map[i]] = 1;
  }
}

void PoseBindings::Apply(const Pose& pose) {
  struct Pending {
    Vec3 v[3];
    unsigned mask = 0;
  };
  std::vector<Pending> pending(targets_.size());
  for (std::size_t i = 0; i < bindings_.size() && i < pose.has.size(); ++i) {
    if (!pose.has[i]) continue;
    const Binding& b = bindings_[i];
    if (b.channel < 0) {
      if (targets_[b.target].object) b.custom.set(pose.value[i]);
      continue;
    }
    Pending& p = pending[b.target];
    // Channel 4, localEulerAngles.y, goes to v[1][1] and sets bit 4. Each octal digit in the masks
    // below is one group: 0007 position, 0070 angles, 0700 scale.
    p.v[b.channel / 3][b.channel % 3] = pose.value[i];
    p.mask |= 1u << b.channel;
  }
  for (std::size_t ti = 0; ti < targets_.size(); ++ti) {
    const Pending& p = pending[ti];
    if (!p.mask) continue;
    Target& tg = targets_[ti];
    Object* o = tg.object.get();
    if (!o) continue;
    Transform& tr = o->transform();
    // Axes the pose does not hold keep the base value, so a clip on localPosition.y leaves x and z
    // alone.
    auto merge = [&](Vec3 base, int group) {
      for (int a = 0; a < 3; ++a)
        if (p.mask & (1u << (group * 3 + a))) base[a] = p.v[group][a];
      return base;
    };
    if (p.mask & 0007u) tr.setLocalPosition(merge(tr.localPosition(), 0));
    if (p.mask & 0070u) {
      // Reuse the angles last written while nobody else turned the object: reading them back
      // from the rotation could give an equivalent but different triple.
      Vec3 base = tg.wroteRotation && tr.localRotation() == tg.lastRotation ? tg.lastEuler : tr.localEulerAngles();
      base = merge(base, 1);
      tr.setLocalEulerAngles(base);
      tg.wroteRotation = true;
      // Read back after the write, so the next Apply compares against what the transform really
      // returns.
      tg.lastRotation = tr.localRotation();
      tg.lastEuler = base;
    }
    if (p.mask & 0700u) tr.setLocalScale(merge(tr.localScale(), 2));
  }
}

void PoseBindings::ApplyRest() {
  Pose rest;
  rest.Reset(bindings_.size());
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    rest.value[i] = bindings_[i].rest;
    rest.has[i] = 1;
  }
  Apply(rest);
}

void CollectEvents(const AnimClip& clip, double prev, double cur, std::vector<const AnimEvent*>& out) {
  if (clip.events.empty() || cur == prev) return;
  const bool forward = cur > prev;
  const double lo = forward ? prev : cur, hi = forward ? cur : prev;
  const double len = clip.length;
  std::vector<std::pair<double, const AnimEvent*>> hits;  // playhead time of each occurrence
  for (const AnimEvent& e : clip.events) {
    if (!clip.loop) {
      // The clip holds its end: an event at the very end fires when the playhead reaches it.
      const bool atEnd = e.time >= len;
      // Elsewhere the step is half-open: an event at 0.5 does not fire going from 0.4 to 0.5 but
      // does from 0.5 to 0.6. Going backward, prev is still the included end.
      const bool hit = atEnd ? (forward ? (prev < len && cur >= len) : (prev >= len && cur < len))
                             : (forward ? (lo <= e.time && e.time < hi) : (lo < e.time && e.time <= hi));
      if (hit) hits.emplace_back(e.time, &e);
      continue;
    }
    // Occurrences e.time + k * len for whole k >= 0 inside the interval.
    double kmin = forward ? std::ceil((lo - e.time) / len) : std::floor((lo - e.time) / len) + 1;
    // With len 1, an event at 0.25 and a step from 0.5 to 2.5, kmin is ceil(0.25) = 1 and kmax is
    // ceil(2.25) - 1 = 2, so it fires for 1.25 and 2.25.
    double kmax = forward ? std::ceil((hi - e.time) / len) - 1 : std::floor((hi - e.time) / len);
    kmin = std::max(kmin, 0.0);
    // A huge step over a short clip fires each event a bounded number of times.
    const double count = std::min(kmax - kmin + 1, 16.0);
    for (int k = 0; k < int(count); ++k) hits.emplace_back(e.time + (kmin + k) * len, &e);
  }
  // Hits were gathered event by event; this puts them in the order the playhead met them, with
  // ties in clip order.
  std::stable_sort(hits.begin(), hits.end(), [forward](const auto& a, const auto& b) {
    return forward ? a.first < b.first : a.first > b.first;
  });
  for (auto& [t, e] : hits) out.push_back(e);
}

void DispatchEvents(Object& receiver, const Tracked& sender, const std::vector<const AnimEvent*>& events,
                    const std::string& clipName) {
  if (events.empty()) return;
  // A called method may destroy the receiver or the sender, so both are held weakly and tested
  // before each event.
  Handle<Object> recv(&receiver);
  std::weak_ptr<Life> senderLife = sender.life();
  static std::set<std::string> warned;
  for (const AnimEvent* e : events) {
    if (!recv || senderLife.expired()) return;
    // Handles are collected afresh for each event, because a called method may add or remove
    // components and so disturb a loop over the live list.
    std::vector<Handle<Component>> comps;
    for (auto& c : recv->components())
      if (c->alive()) comps.emplace_back(c.get());
    bool handled = false;
    for (auto& h : comps)
      if (Component* c = h.get(); c && c->CallMethod(e->function, e->arg)) handled = true;
    // The set is static, so each clip and function pair warns once per process, whichever object
    // received it.
    if (!handled && warned.insert(clipName + "/" + e->function).second)
      log::Warn("{}: animation event {} of clip {} has no receiver", recv ? recv->path() : "?", e->function,
                clipName);
  }
}

}  // namespace eng
