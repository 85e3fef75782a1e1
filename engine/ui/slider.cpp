/*
 * Keeps a number between two limits and shows it through the anchors of a fill and a handle
 * rectangle. Pointer presses, drags and move presses are turned into a value and end in Set, which
 * limits it, redraws and notifies only on a change. The value is handled as a fraction of the
 * range for display and pointer input, and reversed directions flip that fraction.
 */
#include "engine/ui/slider.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

namespace eng {

// NaN compares unequal to everything, so Set cannot return early: the value loaded from data is
// limited and the rectangles are placed, without notifying listeners.
void Slider::Start() {
  float v = value;
  value = std::nanf("");
  Set(v, false);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero.
  if (maxValue == minValue) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  // std::clamp needs its bounds in order, while minValue may be the larger one: limits 10 and 0
  // with value 2.5 give a normalized 0.75.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // Stops repeated events, and ends the loop when a listener sets the same value again.
  if (v == value) return;
  value = v;
  // Drawn before notifying, so listeners find the rectangles already in step with the value.
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value);
}

// At 0.3 the fill spans 0..0.3 of its parent, or 0.7..1 when reversed. The handle gets both
// anchors at the same fraction, so only its size delta gives it length along the axis. Across the
// axis both stretch over the full parent.
void Slider::UpdateVisuals() {
  const int a = axis();
  float n = normalizedValue();
  if (RectTransform* f = fillRect.get()) {
    Vec2 mn(0.0f), mx(1.0f);
    if (reversed()) mn[a] = 1 - n;
    else mx[a] = n;
    f->SetAnchors(mn, mx);
  }
  if (RectTransform* h = handleRect.get()) {
    Vec2 mn(0.0f), mx(1.0f);
    mn[a] = mx[a] = reversed() ? 1 - n : n;
    h->SetAnchors(mn, mx);
  }
}

void Slider::FromPointer(Vec2 screen) {
  // Anchors are fractions of the parent, so the pointer is measured in the handle's parent, else
  // the fill's, else this rectangle. That way the handle lands under the pointer.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.get()) area = h->parentRect();
  if (!area)
    if (RectTransform* f = fillRect.get()) area = f->parentRect();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  Vec3 local;
  if (!ScreenPointToLocalPoint(area->transform(), screen, local)) return;
  Rect r = area->rect();
  const int a = axis();
  float size = r.Size()[a];
  if (size <= 0) return;
  // On an area of -100..100, a pointer at 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
  // Positions outside the area are clamped by SetNormalizedValue.
  float n = (local[a] - r.Min()[a]) / size;
  SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnMove(AxisEventData& e) {
  // A slider that cannot be changed still lets move presses pass on to its neighbours.
  if (!isActiveAndEnabled() || !IsInteractable()) {
    Selectable::OnMove(e);
    return;
  }
  const bool horiz = axis() == 0;
  int sign = 0;
  if (horiz && e.moveDir == MoveDirection::Left) sign = -1;
  if (horiz && e.moveDir == MoveDirection::Right) sign = 1;
  if (!horiz && e.moveDir == MoveDirection::Down) sign = -1;
  if (!horiz && e.moveDir == MoveDirection::Up) sign = 1;
  // Along the slider a move changes the value, unless a link leads somewhere else explicitly.
  if (sign == 0 || navigation.mode == Navigation::Explicit) {
    Selectable* explicitTo = nullptr;
    if (sign != 0) explicitTo = horiz ? (sign < 0 ? FindSelectableOnLeft() : FindSelectableOnRight())
                                      : (sign < 0 ? FindSelectableOnDown() : FindSelectableOnUp());
    if (sign == 0 || explicitTo) {
      Selectable::OnMove(e);
      return;
    }
  }
  // Makes the handle follow the press: on a right-to-left slider, pressing right lowers the value.
  if (reversed()) sign = -sign;
  float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
  SetValue(value + sign * step);
  // Set even at a limit, so pressing on at the end does not leave the slider.
  e.used = true;
}

void Slider::OnPointerDown(PointerEventData& e) {
  // The base handles selection and tint first; then the value jumps to the pointer.
  Selectable::OnPointerDown(e);
  if (e.button == 0 && IsInteractable()) FromPointer(e.position);
}

// Each event sets the value from the pointer's absolute position, so no drag start has to be
// remembered.
void Slider::OnDrag(PointerEventData& e) {
  if (e.button == 0 && IsInteractable()) FromPointer(e.position);
}

TWK_COMPONENT(Slider) {
  DescribeSelectableFields(t);
  t.field("fillRect", &Slider::fillRect);
  t.field("handleRect", &Slider::handleRect);
  t.field("direction", &Slider::direction);
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("wholeNumbers", &Slider::wholeNumbers);
  t.field("value", &Slider::value);
  t.field("onValueChanged", &Slider::onValueChanged);
  t.method("SetValue", &Slider::SetValue);
}

}  // namespace eng
