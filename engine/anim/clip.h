#pragma once
// Animation clips as data, and the per-runtime cache of clips and controllers.
//
// A clip (assets/anim/clips/<name>.json, or inline in a controller state):
//   {"length": 1.0, "loop": false,
//    "curves": [{"path": "Door", "property": "localPosition.y", "keys": [[0, 0], [1, 2]]}],
//    "events": [{"time": 0.5, "function": "Knock", "float": 1.0}]}
// "keys" are [time, value] (linear between keys) or [time, value, inTangent, outTangent]; a
// "curve" object in the eng::Curve JSON form may stand in their place. See docs/animation.md.
#include "engine/core/component.h"
#include "engine/math/curve.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AnimCurve {
  std::string path;      // child path below the animated object; "" is the object itself
  std::string property;  // "localPosition.x", "localEulerAngles.y", "localScale.z", "material.color.r", ...
  Curve curve;
};

struct AnimEvent {
  float time = 0;
  std::string function;  // a method registered on a component of the animated object
  Arg arg;
};

struct AnimClip {
  std::string name;
  float length = 0;  // seconds; never below a small positive value once loaded
  bool loop = false;
  std::vector<AnimCurve> curves;
  std::vector<AnimEvent> events;  // sorted by time
};

using AnimClipPtr = std::shared_ptr<const AnimClip>;

// Parses a clip; throws std::runtime_error naming what is wrong.
AnimClipPtr ParseClip(const nlohmann::json& j, const std::string& name);

struct AnimatorController;
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Loaded clips and controllers of one runtime, by name. A missing or broken file gives null and
// one log line.
class AnimLibrary {
 public:
  AnimClipPtr Clip(std::string_view name);
  AnimatorControllerPtr Controller(std::string_view name);
  // The library of the running runtime (its animation module's), or a process-wide fallback.
  static AnimLibrary& Current();

 private:
  std::map<std::string, AnimClipPtr, std::less<>> clips_;
  std::map<std::string, AnimatorControllerPtr, std::less<>> controllers_;
};

}  // namespace eng
