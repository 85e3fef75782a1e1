/*
 * Builds a controller from JSON and looks up its parts. Names are settled at parse time:
 * conditions, speed parameters and transitions hold indices into params and states, while AnimHash
 * gives each parameter and state an id for later lookup. Parameters are read first, then states,
 * then the default and the transitions, because later steps refer to names from earlier ones.
 * Inconsistent input throws, so no half-built controller is returned.
 */
#include "engine/anim/controller.h"

#include "engine/math/json_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

using nlohmann::json;

// Unsigned arithmetic wraps by definition, which the multiplication relies on. The cast through
// unsigned char stops bytes above 127 from being sign-extended, which would make ids of non-ASCII
// names differ between platforms. An empty name gives 2166136261, which as an int is -2128831035.
int AnimHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Linear search; -1 means no such state, so test the result before indexing.
int AnimatorController::FindState(std::string_view n) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return int(i);
  return -1;
}

int AnimatorController::FindStateById(int id) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].id == id) return int(i);
  return -1;
}

// Takes an id from AnimHash and returns the index into params that conditions and speedParam
// store.
int AnimatorController::FindParam(int id) const {
  for (std::size_t i = 0; i < params.size(); ++i)
    if (params[i].id == id) return int(i);
  return -1;
}

using json_check::Fail;
using json_check::OnlyKeys;
using json_check::FiniteNumber;
using json_check::NameField;

// Fills a mutable controller and returns it as a pointer to const. If it throws midway, the
// partial controller is released, but clips already loaded by name stay in lib's cache.
AnimatorControllerPtr ParseController(const json& j, const std::string& name, AnimLibrary& lib) {
  if (!j.is_object()) Fail("a controller must be a JSON object");
  OnlyKeys(j, {"parameters", "states", "default", "transitions"}, "a controller");
  auto ctl = std::make_shared<AnimatorController>();
  ctl->name = name;

  if (j.contains("parameters")) {
    if (!j["parameters"].is_array()) Fail("\"parameters\" must be an array");
    for (const json& p : j["parameters"]) {
      if (!p.is_object()) Fail("a parameter must be an object");
      OnlyKeys(p, {"name", "type", "default"}, "a parameter");
      AnimParam ap;
      ap.name = NameField(p, "name", "a parameter");
      ap.id = AnimHash(ap.name);
      const std::string type = NameField(p, "type", "parameter " + ap.name);
      if (type == "float") ap.type = AnimParamType::Float;
      else if (type == "int") ap.type = AnimParamType::Int;
      else if (type == "bool") ap.type = AnimParamType::Bool;
      else if (type == "trigger") ap.type = AnimParamType::Trigger;
      else Fail(fmt::format("parameter {}: type must be float, int, bool or trigger", ap.name));
      if (p.contains("default")) {
        const json& d = p["default"];
        if (ap.type == AnimParamType::Bool || ap.type == AnimParamType::Trigger) {
          if (!d.is_boolean()) Fail(fmt::format("parameter {}: default must be true or false", ap.name));
          // Flags become 0 or 1 in the same float that holds numeric defaults, so one field serves
          // all four types.
          ap.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
        } else if (ap.type == AnimParamType::Int) {
          if (!d.is_number_integer()) Fail(fmt::format("parameter {}: default must be an integer", ap.name));
          ap.defaultValue = float(d.get<int>());
        } else {
          ap.defaultValue = FiniteNumber(d, "a parameter default");
        }
      }
      // Later lookups go by id alone, so this test does too: it refuses a repeated name and also
      // two names whose hashes are equal.
      if (ctl->FindParam(ap.id) >= 0) Fail(fmt::format("parameter {} appears twice", ap.name));
      ctl->params.push_back(std::move(ap));
    }
  }

  if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
    Fail("a controller needs a non-empty \"states\" array");
  for (const json& s : j["states"]) {
    if (!s.is_object()) Fail("a state must be an object");
    OnlyKeys(s, {"name", "clip", "length", "loop", "speed", "speedParameter"}, "a state");
    AnimState st;
    st.name = NameField(s, "name", "a state");
    st.id = AnimHash(st.name);
    if (ctl->FindState(st.name) >= 0) Fail(fmt::format("state {} appears twice", st.name));
    if (s.contains("clip")) {
      const json& c = s["clip"];
      if (c.is_string()) {
        st.clip = lib.Clip(c.get<std::string>());
        if (!st.clip) Fail(fmt::format("state {}: clip \"{}\" cannot be loaded", st.name, c.get<std::string>()));
      } else if (c.is_object()) {
        try {
          // An inline clip bypasses the cache. Its name joins controller and state, such as
          // "door/open", so log lines can tell where it came from.
          st.clip = ParseClip(c, name + "/" + st.name);
        } catch (const std::exception& e) {
          Fail(fmt::format("state {}: {}", st.name, e.what()));
        }
      } else {
        Fail(fmt::format("state {}: \"clip\" is a clip name or a clip object", st.name));
      }
      // The clip supplies defaults that the state's own keys may override: a looping 2-second clip
      // under a state with "length": 1 gives length 1 and still loops. The clip itself is not
      // changed.
      st.length = st.clip->length;
      st.loop = st.clip->loop;
    }
    if (s.contains("length")) st.length = FiniteNumber(s["length"], "a state length");
    // Clip lengths are at least 1/60 and a state without a clip starts at 1, so this fails only on
    // an explicit "length".
    if (!(st.length > 0)) Fail(fmt::format("state {}: length must be above 0", st.name));
    if (s.contains("loop")) {
      if (!s["loop"].is_boolean()) Fail(fmt::format("state {}: \"loop\" must be true or false", st.name));
      st.loop = s["loop"].get<bool>();
    }
    if (s.contains("speed")) st.speed = FiniteNumber(s["speed"], "a state speed");
    if (s.contains("speedParameter")) {
      const std::string pn = NameField(s, "speedParameter", "state " + st.name);
      // Kept as an index, which stays valid because params is complete by now and is not
      // reordered.
      st.speedParam = ctl->FindParam(AnimHash(pn));
      if (st.speedParam < 0 || ctl->params[std::size_t(st.speedParam)].type != AnimParamType::Float)
        Fail(fmt::format("state {}: speedParameter {} is not a float parameter", st.name, pn));
    }
    ctl->states.push_back(std::move(st));
  }

  // Without this key defaultState stays 0, the first state in the file.
  if (j.contains("default")) {
    if (!j["default"].is_string()) Fail("\"default\" must be a state name");
    ctl->defaultState = ctl->FindState(j["default"].get<std::string>());
    if (ctl->defaultState < 0) Fail(fmt::format("default state {} does not exist", j["default"].get<std::string>()));
  }

  if (j.contains("transitions")) {
    if (!j["transitions"].is_array()) Fail("\"transitions\" must be an array");
    std::vector<AnimTransition> any, rest;
    for (const json& t : j["transitions"]) {
      if (!t.is_object()) Fail("a transition must be an object");
      OnlyKeys(t, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"},
               "a transition");
      AnimTransition tr;
      const std::string from = NameField(t, "from", "a transition");
      const std::string to = NameField(t, "to", "a transition");
      const std::string what = fmt::format("transition {} -> {}", from, to);
      // -1 stands both for the any-state source and for a failed lookup, so the next line tests
      // the text as well. As a source, "any" is the wildcard even if a state bears that name.
      tr.from = from == "any" ? -1 : ctl->FindState(from);
      if (from != "any" && tr.from < 0) Fail(what + ": no state " + from);
      tr.to = ctl->FindState(to);
      if (tr.to < 0) Fail(what + ": no state " + to);
      // An explicit null counts as absent and leaves exitTime empty.
      if (t.contains("exitTime") && !t["exitTime"].is_null()) {
        tr.exitTime = FiniteNumber(t["exitTime"], "an exit time");
        if (*tr.exitTime < 0) Fail(what + ": exit time must not be negative");
      }
      // A negative duration becomes 0, whereas a negative exit time is refused.
      if (t.contains("duration")) tr.duration = std::max(0.0f, FiniteNumber(t["duration"], "a duration"));
      if (t.contains("offset")) tr.offset = FiniteNumber(t["offset"], "an offset");
      if (t.contains("canTransitionToSelf")) {
        if (!t["canTransitionToSelf"].is_boolean()) Fail(what + ": canTransitionToSelf must be true or false");
        tr.canTransitionToSelf = t["canTransitionToSelf"].get<bool>();
      }
      if (t.contains("conditions")) {
        if (!t["conditions"].is_array()) Fail(what + ": \"conditions\" must be an array");
        for (const json& c : t["conditions"]) {
          if (!c.is_object()) Fail(what + ": a condition must be an object");
          OnlyKeys(c, {"parameter", "mode", "value"}, "a condition");
          AnimCondition ac;
          const std::string pn = NameField(c, "parameter", what + ": a condition");
          ac.param = ctl->FindParam(AnimHash(pn));
          if (ac.param < 0) Fail(what + ": no parameter " + pn);
          const AnimParamType pt = ctl->params[ac.param].type;
          // A missing mode reads as "if", so a condition on a float or int parameter must name its
          // mode or fail the check below.
          const std::string mode = c.contains("mode") && c["mode"].is_string() ? c["mode"].get<std::string>() : "if";
          if (mode == "if") ac.mode = CondMode::If;
          else if (mode == "ifNot") ac.mode = CondMode::IfNot;
          else if (mode == "greater") ac.mode = CondMode::Greater;
          else if (mode == "less") ac.mode = CondMode::Less;
          else if (mode == "equals") ac.mode = CondMode::Equals;
          else if (mode == "notEqual") ac.mode = CondMode::NotEqual;
          else Fail(what + ": unknown condition mode " + mode);
          const bool boolish = pt == AnimParamType::Bool || pt == AnimParamType::Trigger;
          const bool flagMode = ac.mode == CondMode::If || ac.mode == CondMode::IfNot;
          // Bools and triggers go with if and ifNot, numbers with the comparing modes. A bool with
          // "greater" compares true with false and fails; an int with "equals" compares false with
          // false and passes.
          if (boolish != flagMode) Fail(what + ": mode " + mode + " does not suit parameter " + pn);
          if (pt == AnimParamType::Trigger && ac.mode == CondMode::IfNot) Fail(what + ": a trigger takes only \"if\"");
          if (pt == AnimParamType::Float && (ac.mode == CondMode::Equals || ac.mode == CondMode::NotEqual))
            Fail(what + ": float parameters compare with greater or less");
          if (!flagMode) {
            if (!c.contains("value")) Fail(what + ": condition on " + pn + " needs a \"value\"");
            ac.value = FiniteNumber(c["value"], "a condition value");
          }
          tr.conditions.push_back(ac);
        }
      }
      // With neither, nothing would say when the transition may be taken.
      if (tr.conditions.empty() && !tr.exitTime) Fail(what + ": needs conditions or an exit time");
      (tr.from < 0 ? any : rest).push_back(std::move(tr));
    }
    // Any-state transitions go in front and each group keeps its file order, so a search from the
    // front meets them first.
    ctl->transitions = std::move(any);
    for (auto& t : rest) ctl->transitions.push_back(std::move(t));
  }
  return ctl;
}

}  // namespace eng
