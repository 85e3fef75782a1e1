#pragma once
// Animator controllers as data (assets/anim/<name>.json): parameters, states and transitions.
//   {"parameters": [{"name": "speed", "type": "float", "default": 0}, {"name": "jump", "type": "trigger"}],
//    "default": "idle",
//    "states": [{"name": "idle", "clip": "bear_idle"}, {"name": "run", "length": 0.8, "loop": true}],
//    "transitions": [{"from": "idle", "to": "run", "duration": 0.25,
//                     "conditions": [{"parameter": "speed", "mode": "greater", "value": 0.1}]}]}
// See docs/animation.md for every key.
#include "engine/anim/clip.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class AnimParamType { Float, Int, Bool, Trigger };

struct AnimParam {
  std::string name;
  int id = 0;  // Animator::StringToHash(name)
  AnimParamType type = AnimParamType::Float;
  float defaultValue = 0;  // bools and triggers: 0 or 1; ints: whole numbers
};

enum class CondMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
  int param = -1;  // index into the controller's parameters
  CondMode mode = CondMode::If;
  float value = 0;
};

struct AnimTransition {
  int from = -1;  // state index; -1: from any state
  int to = 0;
  std::vector<AnimCondition> conditions;
  std::optional<float> exitTime;  // normalised time of the source state
  float duration = 0;             // seconds
  float offset = 0;               // normalised start time in the destination
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimState {
  std::string name;
  int id = 0;
  AnimClipPtr clip;  // may be null: a timing-only state
  float length = 1;  // seconds
  bool loop = false;
  float speed = 1;
  int speedParam = -1;  // a float parameter multiplying `speed` (a lift that a switch runs or stops)
};

struct AnimatorController {
  std::string name;
  std::vector<AnimParam> params;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;  // any-state transitions first, then in file order
  int defaultState = 0;

  int FindState(std::string_view name) const;
  int FindStateById(int id) const;
  int FindParam(int id) const;
};

// Parses a controller; clips named by states come from lib. Throws std::runtime_error.
AnimatorControllerPtr ParseController(const nlohmann::json& j, const std::string& name, AnimLibrary& lib);

// FNV-1a of the name, as a signed integer: the precomputed id of a state or parameter.
int AnimHash(std::string_view name);

}  // namespace eng
