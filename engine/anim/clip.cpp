/*
 * Reads clips from JSON and caches clips and controllers by name. ParseClip throws on the first
 * error, so a caller gets a complete clip or an exception. LoadOnce reads the file, runs the
 * parser it is given, turns an exception into a log line and stores the result.
 * AnimLibrary::Controller passes its own library to ParseController, which calls back into Clip
 * for the clips that states name.
 */
#include "engine/anim/clip.h"

#include "engine/anim/animation_module.h"
#include "engine/anim/controller.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/math/json.h"
#include "engine/math/json_checks.h"
#include "engine/platform/resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

using nlohmann::json;

using json_check::Fail;
using json_check::OnlyKeys;
using json_check::FiniteNumber;
using json_check::NameField;

namespace {

Curve ReadKeys(const json& keys, std::string_view where) {
  if (!keys.is_array()) Fail(fmt::format("{}: \"keys\" must be an array", where));
  std::vector<Keyframe> out;
  for (const json& k : keys) {
    // Comparing with the first key's size keeps the two forms from mixing, so the linear test
    // below can look at that key alone.
    if (!k.is_array() || (k.size() != 2 && k.size() != 4) || k.size() != keys[0].size())
      Fail(fmt::format("{}: a key is [time, value] or [time, value, in, out], all alike, got {}", where, json_check::Preview(k)));
    Keyframe kf;
    kf.time = FiniteNumber(k[0], "a key time");
    kf.value = FiniteNumber(k[1], "a key value");
    if (k.size() == 4) {
      // Tangents may be non-finite (steps) in the curve form; here only numbers are allowed.
      kf.inTangent = FiniteNumber(k[2], "an in tangent");
      kf.outTangent = FiniteNumber(k[3], "an out tangent");
    }
    out.push_back(kf);
  }
  const bool linear = !keys.empty() && keys[0].size() == 2;
  // Slopes are taken between neighbours in time, so sorting has to come first.
  std::sort(out.begin(), out.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  if (linear) {
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
      float span = out[i + 1].time - out[i].time;
      // Keys [0, 0] and [1, 2] give slope 2 at both ends of the segment, which makes it straight.
      // Two keys at the same time have no span and get 0 instead of a division by zero.
      float slope = span > 0 ? (out[i + 1].value - out[i].value) / span : 0.0f;
      out[i].outTangent = slope;
      out[i + 1].inTangent = slope;
    }
  }
  return Curve(std::move(out));
}

}  // namespace

AnimClipPtr ParseClip(const json& j, const std::string& name) {
  if (!j.is_object()) Fail("a clip must be a JSON object");
  OnlyKeys(j, {"length", "loop", "curves", "events"}, "a clip");
  auto clip = std::make_shared<AnimClip>();
  clip->name = name;
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) Fail("\"loop\" must be true or false");
    clip->loop = j["loop"].get<bool>();
  }
  float lastKey = 0;
  if (j.contains("curves")) {
    if (!j["curves"].is_array()) Fail("\"curves\" must be an array");
    for (const json& c : j["curves"]) {
      if (!c.is_object()) Fail("a curve entry must be an object");
      OnlyKeys(c, {"path", "property", "keys", "curve"}, "a curve entry");
      AnimCurve ac;
      if (c.contains("path")) {
        if (!c["path"].is_string()) Fail("a curve's \"path\" must be a string");
        ac.path = c["path"].get<std::string>();
      }
      ac.property = NameField(c, "property", "a curve");
      const std::string where = fmt::format("curve {}:{}", ac.path, ac.property);
      // Equal answers mean both or neither were given; either is an error.
      if (c.contains("keys") == c.contains("curve")) Fail(where + ": give either \"keys\" or \"curve\"");
      if (c.contains("keys")) {
        ac.curve = ReadKeys(c["keys"], where);
      } else {
        try {
          from_json(c["curve"], ac.curve);
        } catch (const std::exception& e) {
          Fail(where + ": " + e.what());
        }
      }
      // The latest key over all curves becomes the default length; an empty curve has no last key
      // to read.
      if (ac.curve.KeyCount() > 0) lastKey = std::max(lastKey, ac.curve.Keys().back().time);
      clip->curves.push_back(std::move(ac));
    }
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) Fail("\"events\" must be an array");
    for (const json& e : j["events"]) {
      if (!e.is_object()) Fail("an event must be an object");
      OnlyKeys(e, {"time", "function", "float", "int", "string"}, "an event");
      AnimEvent ev;
      if (!e.contains("time")) Fail("an event needs a \"time\"");
      ev.time = FiniteNumber(e["time"], "an event time");
      ev.function = NameField(e, "function", "an event");
      // Each argument key overwrites ev.arg, so a second one is refused below instead of silently
      // winning.
      int args = 0;
      if (e.contains("float")) { ev.arg = FiniteNumber(e["float"], "an event's float"); ++args; }
      if (e.contains("int")) {
        if (!e["int"].is_number_integer()) Fail("an event's \"int\" must be an integer");
        ev.arg = e["int"].get<int>();
        ++args;
      }
      if (e.contains("string")) {
        if (!e["string"].is_string()) Fail("an event's \"string\" must be a string");
        ev.arg = e["string"].get<std::string>();
        ++args;
      }
      if (args > 1) Fail("an event takes at most one argument");
      clip->events.push_back(std::move(ev));
    }
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  }
  // An explicit length wins, even when shorter than the last key.
  clip->length = j.contains("length") ? FiniteNumber(j["length"], "\"length\"") : lastKey;
  if (clip->length < 0) Fail("\"length\" must not be negative");
  // A zero-length clip would make normalised time infinite; it plays as a single frame.
  clip->length = std::max(clip->length, 1.0f / 60.0f);
  // Checked after the length is raised: with length 0, an event at 0.01 passes because the clip
  // now lasts about 0.0167 seconds. An event exactly at the end is allowed.
  for (const AnimEvent& e : clip->events)
    if (e.time < 0 || e.time > clip->length) Fail(fmt::format("event \"{}\" lies outside the clip", e.function));
  return clip;
}

namespace {

std::optional<json> ReadJson(const std::string& file) {
  auto text = Assets::ReadText(file);
  if (!text) {
    log::Error("{}: missing", file);
    return std::nullopt;
  }
  // No callback, no exceptions, comments allowed: bad text comes back as a discarded value, tested
  // next.
  json j = json::parse(*text, nullptr, false, true);
  if (j.is_discarded()) {
    log::Error("{}: not valid JSON", file);
    return std::nullopt;
  }
  return j;
}

// The cached entry for `name`, else the parse of <folder><name>.json. A failure is cached too, so
// a broken file logs one line, not one per use.
template <class Ptr, class Parse>
Ptr LoadOnce(std::map<std::string, Ptr, std::less<>>& cache, std::string_view name, std::string_view folder,
             Parse parse) {
  // A hit may be null, the mark of an earlier failure, so a file changed later is not read again
  // by this library.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const std::string file = std::string(folder) + std::string(name) + ".json";
  Ptr loaded;
  if (auto j = ReadJson(file)) {
    try {
      loaded = parse(*j);
    } catch (const std::exception& e) {
      log::Error("{}: {}", file, e.what());
    }
  }
  cache.emplace(std::string(name), loaded);
  return loaded;
}

}  // namespace

AnimClipPtr AnimLibrary::Clip(std::string_view name) {
  return LoadOnce(clips_, name, "anim/clips/", [&](const json& j) { return ParseClip(j, std::string(name)); });
}

// Passing *this puts the clips named by states into this library's cache. A clip that cannot be
// loaded fails the whole controller, and null is then cached for both.
AnimatorControllerPtr AnimLibrary::Controller(std::string_view name) {
  return LoadOnce(controllers_, name, "anim/",
                  [&](const json& j) { return ParseController(j, std::string(name), *this); });
}

// Without a runtime, or when it has no animation module, callers share one static library with its
// own cache entries.
AnimLibrary& AnimLibrary::Current() {
  if (Runtime::Exists())
    if (auto* m = Runtime::Get().module<AnimationModule>()) return m->library();
  static AnimLibrary fallback;
  return fallback;
}

}  // namespace eng
