/*
 * Holds the member toggles and switches the others off when one comes on. Members change through
 * Toggle::Set, which reads allowSwitchOff, so the group raises that flag for its own sweeps and
 * then puts it back. Handlers run inside those sweeps and can change the membership, which is why
 * the sweeps go over a copy of the list.
 */
#include "engine/ui/toggle_group.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

namespace eng {

void ToggleGroup::Start() {
  // More than one member on: the first keeps it.
  bool seen = false;
  for (auto& h : toggles_) {
    Toggle* t = h.get();
    if (!t || !t->isOn) continue;
    // The first one is still on, so Set lets this one go off even when allowSwitchOff is false.
    if (seen) t->Set(false, false);
    seen = true;
  }
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  for (auto& h : toggles_)
    if (h.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Empty handles are swept out along with t.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [&](const Handle<Toggle>& h) { return !h || h.get() == t; }),
                 toggles_.end());
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& h : toggles_)
    if (Toggle* t = h.get(); t && t->isOn) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool keep = allowSwitchOff;
  allowSwitchOff = true;
  for (auto& h : std::vector<Handle<Toggle>>(toggles_))
    if (Toggle* t = h.get()) t->Set(false, notify);
  allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  const bool keep = allowSwitchOff;
  allowSwitchOff = true;  // the others may go off now that one is coming on
  for (auto& h : std::vector<Handle<Toggle>>(toggles_))
    if (Toggle* t = h.get(); t && t != on) t->Set(false, notify);
  allowSwitchOff = keep;
}

TWK_COMPONENT(ToggleGroup) { t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

}  // namespace eng
