/*
 * Clicks of button 0 and submits both end in Press, which raises onClick only while the button is
 * active, enabled and interactable.
 */
#include "engine/ui/button.h"

#include "engine/core/reflect.h"

namespace eng {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}
void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != 0) return;
  Press();
}
void Button::OnSubmit(BaseEventData&) { Press(); }

TWK_COMPONENT(Button) {
  DescribeSelectableFields(t);
  t.field("onClick", &Button::onClick);
  t.method("Press", &Button::Press);
}

}  // namespace eng
