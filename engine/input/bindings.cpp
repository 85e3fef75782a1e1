// Bindings: parsing, the built-in set and the user's overrides.
#include "engine/input/bindings.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Kept equal to assets/input/bindings.json (a test compares them).
const char* const kBuiltIn = R"JSON({
  "padDeadZone": 0.2,
  "actions": [
    {"name": "MoveX", "type": "axis", "bindings": [
      {"negative": "A", "positive": "D"}, {"negative": "Left", "positive": "Right"},
      {"control": "Pad/LeftX"}, {"negative": "Pad/DpadLeft", "positive": "Pad/DpadRight"}]},
    {"name": "MoveY", "type": "axis", "bindings": [
      {"negative": "S", "positive": "W"}, {"negative": "Down", "positive": "Up"},
      {"control": "Pad/LeftY"}, {"negative": "Pad/DpadDown", "positive": "Pad/DpadUp"}]},
    {"name": "CameraX", "type": "axis", "smoothing": 20, "bindings": [
      {"negative": "J", "positive": "L"}, {"control": "Pad/RightX"},
      {"control": "Mouse/X", "scale": 0.1, "while": "Mouse/Right"}]},
    {"name": "CameraY", "type": "axis", "smoothing": 20, "bindings": [
      {"negative": "K", "positive": "I"}, {"control": "Pad/RightY"},
      {"control": "Mouse/Y", "scale": 0.1, "while": "Mouse/Right"}]},
    {"name": "Jump", "type": "button", "bindings": ["Space", "Pad/South", "Touch/0"]},
    {"name": "Attack", "type": "button", "bindings": ["F", "LeftCtrl", "Pad/West", "Touch/1"]},
    {"name": "CenterCamera", "type": "button", "bindings": ["R", "Mouse/Middle", "Pad/RightStick", "Pad/North"]},
    {"name": "VehicleGas", "type": "button", "bindings": ["W", "Up", "Pad/TriggerRight", "Touch/2"]},
    {"name": "VehicleBrake", "type": "button", "bindings": ["S", "Down", "Pad/TriggerLeft", "Touch/3"]},
    {"name": "Pause", "type": "button", "bindings": ["Escape", "P", "Pad/Start", "Touch/4"]},
    {"name": "UISubmit", "type": "button", "bindings": ["Enter", "KeypadEnter", "Space", "Pad/South"]},
    {"name": "UICancel", "type": "button", "bindings": ["Escape", "Backspace", "Pad/East"]}
  ],
  "tilt": [{"negative": "Q", "positive": "E"}, {"control": "Pad/LeftX"}]
}
)JSON";
}  // namespace

const char* Bindings::BuiltInText() { return kBuiltIn; }

// The text goes through the same Parse as a bindings file, so a fault in it is only logged and the
// current bindings stay. On a freshly made Bindings that leaves no actions at all.
void Bindings::UseBuiltIn() {
  std::string error;
  if (!Parse(kBuiltIn, error)) log::Error("built-in input bindings: {}", error);
}

// Reads one binding in either form: a plain string is the control itself, an object may add scale,
// invert and while. Names are checked only for being non-empty, not for existing;
// InputSystem::ControlValue reads an unknown control as 0, so a misspelt one just never fires.
bool Bindings::ParseBinding(const nlohmann::json& j, bool axis, Binding& out, std::string& error) {
  // Start from defaults so that an out the caller has used before carries nothing over. On failure
  // out may be half filled, and callers drop it.
  out = Binding{};
  if (j.is_string()) {
    out.control = j.get<std::string>();
  } else if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      if (k == "control" || k == "negative" || k == "positive" || k == "while") {
        if (!v.is_string() || v.get<std::string>().empty()) { error = "\"" + k + "\" must name a control"; return false; }
        std::string s = v.get<std::string>();
        if (k == "control") out.control = s;
        else if (k == "negative") out.negative = s;
        else if (k == "positive") out.positive = s;
        else out.whileHeld = s;
      } else if (k == "scale") {
        // The test is made on the float, not on the JSON number: 1e300 is finite as a double but
        // does not fit a float.
        if (!v.is_number() || !std::isfinite(v.get<float>())) { error = "\"scale\" must be a finite number"; return false; }
        out.scale = v.get<float>();
      } else if (k == "invert") {
        if (!v.is_boolean()) { error = "\"invert\" must be true or false"; return false; }
        out.invert = v.get<bool>();
      } else {
        error = "unknown key \"" + k + "\" in a binding";
        return false;
      }
    }
  } else {
    error = "a binding is a control name or an object";
    return false;
  }
  // Either half alone marks a pair, so that {"negative": "A"} gets past the "needs a control"
  // check and is refused by the more exact "needs both" one. What passes all four checks has
  // either a control or both halves, which is what isPair() relies on when it looks only at
  // control.
  const bool pair = !out.negative.empty() || !out.positive.empty();
  if (pair && !out.control.empty()) { error = "a binding has either \"control\" or \"negative\"/\"positive\""; return false; }
  if (!pair && out.control.empty()) { error = "a binding needs a control"; return false; }
  if (pair && (out.negative.empty() || out.positive.empty())) { error = "a pair needs both \"negative\" and \"positive\""; return false; }
  if (pair && !axis) { error = "a button action cannot have a pair binding"; return false; }
  return true;
}

// The reverse of ParseBinding. Values at their defaults are left out, and a binding with nothing
// but a control becomes a bare string such as "Space". A written scale reads back as the same
// float, so a saved binding still compares equal after loading.
nlohmann::json Bindings::BindingJson(const Binding& b) {
  if (!b.isPair() && b.scale == 1.0f && !b.invert && b.whileHeld.empty()) return b.control;
  nlohmann::json j = nlohmann::json::object();
  if (b.isPair()) {
    j["negative"] = b.negative;
    j["positive"] = b.positive;
  } else {
    j["control"] = b.control;
  }
  if (b.scale != 1.0f) j["scale"] = b.scale;
  if (b.invert) j["invert"] = true;
  if (!b.whileHeld.empty()) j["while"] = b.whileHeld;
  return j;
}

bool Bindings::Parse(const std::string& text, std::string& error) {
  // No callback, no exceptions, comments allowed: a syntax error comes back as a discarded value
  // instead of a throw.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) { error = "not a JSON object"; return false; }
  // Everything is gathered in locals and moved into the members only after the last check, which
  // is how a fault leaves this object unchanged. A key missing from the text gives its default
  // here, not the old value: a file without "tilt" ends with an empty tilt list.
  std::vector<ActionDef> actions;
  std::vector<Binding> tilt;
  float deadZone = 0.2f;
  for (auto& [k, v] : j.items()) {
    if (k == "padDeadZone") {
      if (!v.is_number() || v.get<float>() < 0 || v.get<float>() >= 1) { error = "\"padDeadZone\" must be from 0 to below 1"; return false; }
      deadZone = v.get<float>();
    } else if (k == "actions") {
      if (!v.is_array()) { error = "\"actions\" must be an array"; return false; }
      for (std::size_t i = 0; i < v.size(); ++i) {
        const auto& a = v[i];
        const std::string where = "action " + std::to_string(i) + ": ";
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || a["name"].get<std::string>().empty()) {
          error = where + "needs a \"name\"";
          return false;
        }
        ActionDef def;
        def.name = a["name"].get<std::string>();
        // Names must be unique because Find returns the first match and the overrides are keyed by
        // name; a second entry could never be reached.
        if (std::any_of(actions.begin(), actions.end(), [&](const ActionDef& d) { return d.name == def.name; })) {
          error = where + "\"" + def.name + "\" appears twice";
          return false;
        }
        const auto typeIt = a.find("type");
        // A missing type is valid and means button; only a present but different value is a fault.
        const bool typeOk = typeIt == a.end() || (typeIt->is_string() && (*typeIt == "axis" || *typeIt == "button"));
        if (!typeOk) { error = where + "\"type\" is axis or button"; return false; }
        const std::string type = typeIt == a.end() ? "button" : typeIt->get<std::string>();
        def.axis = type == "axis";
        if (a.contains("smoothing")) {
          // A value that is not a number becomes -1, so the one range test below refuses wrong
          // types and negative numbers alike.
          const float sm = a["smoothing"].is_number() ? a["smoothing"].get<float>() : -1.0f;
          if (!(sm >= 0) || !std::isfinite(sm)) { error = where + "\"smoothing\" must be a finite number from 0"; return false; }
          def.smoothing = a["smoothing"].get<float>();
        }
        if (a.contains("bindings")) {
          if (!a["bindings"].is_array()) { error = where + "\"bindings\" must be an array"; return false; }
          for (const auto& b : a["bindings"]) {
            Binding out;
            std::string e;
            // The action's type has to be known before its bindings are read, since a pair is
            // valid only on an axis.
            if (!ParseBinding(b, def.axis, out, e)) { error = where + "\"" + def.name + "\": " + e; return false; }
            def.bindings.push_back(std::move(out));
          }
        }
        actions.push_back(std::move(def));
      }
    } else if (k == "tilt") {
      if (!v.is_array()) { error = "\"tilt\" must be an array"; return false; }
      for (const auto& b : v) {
        Binding out;
        std::string e;
        // Tilt entries are read as axis bindings, so pairs are allowed.
        if (!ParseBinding(b, true, out, e)) { error = "tilt: " + e; return false; }
        tilt.push_back(std::move(out));
      }
    } else {
      error = "unknown key \"" + k + "\"";
      return false;
    }
  }
  actions_ = std::move(actions);
  tilt_ = std::move(tilt);
  padDeadZone_ = deadZone;
  return true;
}

// The pointer points into actions_, so it is good only until the next Parse or assignment of this
// object.
const ActionDef* Bindings::Find(std::string_view name) const {
  for (const auto& a : actions_)
    if (a.name == name) return &a;
  return nullptr;
}

bool Bindings::SetBinding(std::string_view action, int index, const Binding& b) {
  for (auto& a : actions_) {
    if (a.name != action) continue;
    // The same rule ParseBinding keeps: a button has no pair. Without it SaveUserBindings could
    // store a list that ApplyOverrides then refuses.
    if (b.isPair() && !a.axis) return false;
    if (index < 0) return false;
    // An index past the end appends directly after the last binding and leaves no gap: index 7 on
    // an action with three bindings fills slot 3.
    if (static_cast<std::size_t>(index) >= a.bindings.size()) a.bindings.push_back(b);
    else a.bindings[static_cast<std::size_t>(index)] = b;
    return true;
  }
  return false;
}

// Swaps only the control name; scale, invert and while of an existing binding stay as they were.
// The part must fit the binding's form, so a single control never turns into a pair or the other
// way round.
bool Bindings::Rebind(std::string_view action, int index, int part, const std::string& control) {
  for (auto& a : actions_) {
    if (a.name != action) continue;
    if (index < 0 || control.empty()) return false;
    if (static_cast<std::size_t>(index) >= a.bindings.size()) {
      // A new slot can only start as a single control, because a pair with one half would break
      // the both-halves rule.
      if (part != 0) return false;
      Binding b;
      b.control = control;
      a.bindings.push_back(b);
      return true;
    }
    Binding& b = a.bindings[static_cast<std::size_t>(index)];
    if (part == 0) {
      if (b.isPair()) return false;
      b.control = control;
    } else {
      // Only the sign of part counts here: below zero sets the negative half, above zero the
      // positive one.
      if (!b.isPair()) return false;
      (part < 0 ? b.negative : b.positive) = control;
    }
    return true;
  }
  return false;
}

// The result maps an action name to its whole binding list, not to single changed slots, because
// ApplyOverrides replaces lists as a whole. A list the user emptied is written as [] and so stays
// empty after loading.
nlohmann::json Bindings::OverridesAgainst(const Bindings& defaults) const {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& a : actions_) {
    const ActionDef* d = defaults.Find(a.name);
    // Order counts in this comparison: the same bindings in another order are an override. An
    // action the defaults lack is written out too.
    if (d && d->bindings == a.bindings) continue;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& b : a.bindings) list.push_back(BindingJson(b));
    out[a.name] = std::move(list);
  }
  return out;
}

int Bindings::ApplyOverrides(const nlohmann::json& overrides) {
  if (!overrides.is_object()) {
    log::Warn("input binding overrides: not a JSON object; ignored");
    return 0;
  }
  int applied = 0;
  for (auto& [name, list] : overrides.items()) {
    ActionDef* def = nullptr;
    for (auto& a : actions_)
      if (a.name == name) def = &a;
    if (!def) {
      log::Warn("input binding overrides: unknown action \"{}\"; ignored", name);
      continue;
    }
    if (!list.is_array()) {
      log::Warn("input binding overrides: \"{}\" is not a list; ignored", name);
      continue;
    }
    // Parsed into a separate list first, so a fault in the third binding does not leave the action
    // with two new ones; it keeps its former list. The other actions are still applied.
    std::vector<Binding> parsed;
    std::string error;
    bool ok = true;
    for (const auto& b : list) {
      Binding out;
      // The type comes from the loaded action, not from the stored text, so an override cannot
      // change an axis to a button.
      if (!ParseBinding(b, def->axis, out, error)) { ok = false; break; }
      parsed.push_back(std::move(out));
    }
    if (!ok) {
      log::Warn("input binding overrides: \"{}\": {}; ignored", name, error);
      continue;
    }
    def->bindings = std::move(parsed);
    ++applied;
  }
  return applied;
}

}  // namespace eng
