#pragma once
// Action bindings: which controls drive which named action (format in docs/input.md).
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct Binding {
  // A button control ("Space", "Pad/South"), or an axis control ("Pad/LeftX", "Mouse/X"), or a
  // pair of button controls read as -1 / +1 (negative, positive).
  std::string control;
  std::string negative, positive;
  float scale = 1.0f;
  bool invert = false;
  std::string whileHeld;  // only counts while this button control is held ("Mouse/Right")

  bool isPair() const { return control.empty(); }
  friend bool operator==(const Binding&, const Binding&) = default;
};

struct ActionDef {
  std::string name;
  bool axis = false;
  // Smoothed axis: value += (raw - value) * min(1, smoothing * dt) each frame; 0 = none.
  float smoothing = 0;
  std::vector<Binding> bindings;
};

class Bindings {
 public:
  // Parses the bindings file; on a fault returns false with a message and leaves this unchanged.
  bool Parse(const std::string& text, std::string& error);
  // The built-in set (the same as assets/input/bindings.json), used when the file is missing or
  // damaged.
  static const char* BuiltInText();
  void UseBuiltIn();

  const std::vector<ActionDef>& actions() const { return actions_; }
  const ActionDef* Find(std::string_view name) const;
  float padDeadZone() const { return padDeadZone_; }
  // Device-tilt stand-in controls (pairs or axes), summed and clamped to -1..1.
  const std::vector<Binding>& tilt() const { return tilt_; }

  // Replaces one binding of an action (index past the end appends). False for an unknown action.
  bool SetBinding(std::string_view action, int index, const Binding& b);
  // Replaces one half of a pair binding, or the control of a single one (part 0 control,
  // -1 negative, +1 positive).
  bool Rebind(std::string_view action, int index, int part, const std::string& control);

  // User overrides: the binding lists that differ from defaults, as a JSON object.
  nlohmann::json OverridesAgainst(const Bindings& defaults) const;
  // Applies overrides; bad entries are skipped with a log line. Returns the number applied.
  int ApplyOverrides(const nlohmann::json& overrides);

  static bool ParseBinding(const nlohmann::json& j, bool axis, Binding& out, std::string& error);
  static nlohmann::json BindingJson(const Binding& b);

 private:
  std::vector<ActionDef> actions_;
  std::vector<Binding> tilt_;
  float padDeadZone_ = 0.2f;
};

// The preference key holding the user's binding overrides (a JSON text).
inline constexpr const char* kBindingsPrefKey = "inputBindings";

}  // namespace eng
