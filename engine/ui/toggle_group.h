#pragma once
// A set of toggles of which at most one is on (exactly one unless switching off is allowed).
#include "engine/core/component.h"
#include "engine/ui/toggle.h"

#include <vector>

namespace eng {

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  void Start() override;
  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);
  // A member went on: every other member goes off first (their handlers run before its own).
  void NotifyToggleOn(Toggle* t, bool notify);
  const std::vector<Handle<Toggle>>& toggles() const { return toggles_; }

 private:
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace eng
