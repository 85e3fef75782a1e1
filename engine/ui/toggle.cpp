/*
 * Keeps an on/off state, shows it by enabling a graphic, and settles changes with the toggle's
 * group. Clicks, submits and the public setters lead to Set, which consults the group before it
 * writes the state. A group in turn calls Set on its other members, so one switch can nest further
 * Set calls.
 */
#include "engine/ui/toggle.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/toggle_group.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Toggle::Awake() {
  Selectable::Awake();
  UpdateGraphic();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group.get()) g->RegisterToggle(this);
  UpdateGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group.get()) old->UnregisterToggle(this);
  group = g;
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    // Set would return at once because isOn is already true, so the group is told directly.
    if (isOn) g->NotifyToggleOn(this, true);
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (isOn == on) return;
  ToggleGroup* g = group.get();
  const bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  if (inGroup && !on && !g->allowSwitchOff) {
    // The last one on in a group that must keep one stays on: no change, no notice.
    bool otherOn = false;
    for (Toggle* t : g->ActiveToggles())
      if (t != this) otherOn = true;
    if (!otherOn) return;
  }
  // The others go off (and are told) before this one goes on.
  if (inGroup && on) g->NotifyToggleOn(this, notify);
  // With A on and B clicked, A's Set(false) has finished by now, so A's handlers still saw B off.
  isOn = on;
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::UpdateGraphic() {
  if (Graphic* gr = graphic.get()) gr->setEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  // Button 0 alone switches; other buttons are ignored.
  if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn);
}
void Toggle::OnSubmit(BaseEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn);
}

TWK_COMPONENT(Toggle) {
  DescribeSelectableFields(t);
  t.field("isOn", &Toggle::isOn);
  t.field("group", &Toggle::group);
  t.field("graphic", &Toggle::graphic);
  t.field("onValueChanged", &Toggle::onValueChanged);
  t.method("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace eng
