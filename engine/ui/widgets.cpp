/*
 * Implements the interactive widgets: pointer, submit and move events change their state, and
 * listeners hear of it through value events. Enabled selectables sit in a shared registry that
 * directional navigation searches, and their tint is worked out again from a few flags when those
 * change. Buttons, toggles and sliders add their own action to that base. The scroll view shifts a
 * content rectangle through its anchored position, at once for drags and wheel input and over time
 * in LateUpdate. The closing part registers fields and methods for reflection.
 */
#include "engine/ui/widgets.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// A function-local static is built on first use, so the order of static initialisation does not
// matter. The pointers are raw and not owned; OnDisable takes them out again.
std::vector<Selectable*>& Registry() {
  static std::vector<Selectable*> all;
  return all;
}
// Zero without a runtime, which makes LateUpdate leave the content where it is.
float UnscaledDt() { return Runtime::Exists() ? Time::unscaledDeltaTime() : 0.0f; }
}  // namespace

// ---- Selectable ---------------------------------------------------------------------------------

const std::vector<Selectable*>& Selectable::allSelectables() { return Registry(); }

void Selectable::Awake() {
  // A graphic assigned beforehand is kept; the fallback is one on the same object.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
  // The selection may have changed while this was disabled, so the flag is read from the event
  // system and not carried over.
  hasSelection_ = isSelected();
  UpdateTint();
}

void Selectable::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  // Cleared so that enabling it again does not bring back an old pressed or highlighted tint.
  pointerInside_ = pointerDown_ = false;
  UpdateTint();
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(object()); }

void Selectable::SetInteractable(bool on) {
  interactable = on;
  // A widget that cannot be used gives up the selection. The field is written first, so that
  // UpdateTint already picks the disabled colour.
  if (!on && isSelected())
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
  UpdateTint();
}

void Selectable::Select() {
  auto* es = EventSystem::current();
  // A call made from within a running selection change is dropped, not nested.
  if (!es || es->alreadySelecting()) return;
  es->SetSelectedGameObject(&object());
}

bool Selectable::isSelected() const {
  auto* es = EventSystem::current();
  return es && es->currentSelectedGameObject() == &object();
}

// The order of the tests is the priority: disabled, pressed, selected, highlighted, normal.
// Pressed also needs the pointer inside, so sliding off a held button drops the pressed colour and
// sliding back restores it.
void Selectable::UpdateTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  Color c = normalColor;
  if (!IsInteractable()) c = disabledColor;
  else if (pointerDown_ && pointerInside_) c = pressedColor;
  else if (hasSelection_) c = selectedColor;
  else if (pointerInside_) c = highlightedColor;
  g->tint = c;
}

// Picks the registered selectable that lies best in the world direction dir, or null when none
// lies ahead. The search starts at this widget's edge and aims at the centres of the others.
Selectable* Selectable::FindSelectable(Vec3 dir) const {
  // Normalising a zero vector would divide by zero.
  if (glm::length(dir) < 1e-6f) return nullptr;
  dir = glm::normalize(dir);
  auto* rt = GetComponent<RectTransform>();
  Vec3 from = transform().position();
  if (rt) {
    // The point of the rectangle's edge in the move direction, in world space.
    Vec3 localDir = glm::inverse(transform().rotation()) * dir;
    Vec2 d(localDir);
    // Dividing by the larger component stretches the direction to the edge of a square from -1 to
    // 1. On a 200 x 50 rectangle a move right gives (1, 0) and starts 100 from the centre; a
    // diagonal one gives (1, 1), the corner.
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    if (m > 0) d /= m;
    Rect r = rt->rect();
    Vec2 p = r.Center() + r.Size() * d * 0.5f;
    from = transform().TransformPoint(Vec3(p, 0));
  }
  Selectable* best = nullptr;
  float bestScore = -kInfinity;
  for (Selectable* s : Registry()) {
    if (s == this || !s->IsInteractable() || s->navigation.mode == Navigation::None) continue;
    if (!s->isActiveAndEnabled()) continue;
    Vec3 to = s->transform().position();
    if (auto* srt = s->GetComponent<RectTransform>()) to = s->transform().TransformPoint(Vec3(srt->rect().Center(), 0));
    Vec3 v = to - from;
    float dot = glm::dot(dir, v);
    // Drops targets behind or exactly sideways. A target at the starting point also gives 0 here,
    // which keeps the division below away from zero.
    if (dot <= 0) continue;
    // This equals the cosine of the angle divided by the distance, so near and well aligned
    // targets win. Moving right, a target at (100, 0) scores 100 / 10000 = 0.01 and one at (50,
    // 50) scores 50 / 5000 = 0.01 as well; on such a tie the one registered earlier stays.
    float score = dot / glm::dot(v, v);
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

namespace {
// A link to an inactive target counts as no link; there is no fallback to the search.
Selectable* Explicit(const Handle<Selectable>& h) {
  Selectable* s = h.get();
  return s && s->isActiveAndEnabled() ? s : nullptr;
}
}  // namespace

// Left is the widget's own negative x axis, so a rotated widget navigates along its rotated sides.
// The Vertical and None modes give null here; the other three directions work alike.
Selectable* Selectable::FindSelectableOnLeft() const {
  if (navigation.mode == Navigation::Explicit) return Explicit(navigation.selectOnLeft);
  if (navigation.mode == Navigation::Horizontal || navigation.mode == Navigation::Automatic)
    return FindSelectable(transform().rotation() * Vec3(-1, 0, 0));
  return nullptr;
}
Selectable* Selectable::FindSelectableOnRight() const {
  if (navigation.mode == Navigation::Explicit) return Explicit(navigation.selectOnRight);
  if (navigation.mode == Navigation::Horizontal || navigation.mode == Navigation::Automatic)
    return FindSelectable(transform().rotation() * Vec3(1, 0, 0));
  return nullptr;
}
Selectable* Selectable::FindSelectableOnUp() const {
  if (navigation.mode == Navigation::Explicit) return Explicit(navigation.selectOnUp);
  if (navigation.mode == Navigation::Vertical || navigation.mode == Navigation::Automatic)
    return FindSelectable(transform().rotation() * Vec3(0, 1, 0));
  return nullptr;
}
Selectable* Selectable::FindSelectableOnDown() const {
  if (navigation.mode == Navigation::Explicit) return Explicit(navigation.selectOnDown);
  if (navigation.mode == Navigation::Vertical || navigation.mode == Navigation::Automatic)
    return FindSelectable(transform().rotation() * Vec3(0, -1, 0));
  return nullptr;
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  UpdateTint();
}
void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  UpdateTint();
}

void Selectable::OnMove(AxisEventData& e) {
  Selectable* to = nullptr;
  switch (e.moveDir) {
    case MoveDirection::Left: to = FindSelectableOnLeft(); break;
    case MoveDirection::Right: to = FindSelectableOnRight(); break;
    case MoveDirection::Up: to = FindSelectableOnUp(); break;
    case MoveDirection::Down: to = FindSelectableOnDown(); break;
    case MoveDirection::None: break;
  }
  if (to) {
    // Without a target the event stays unused.
    e.used = true;
    to->Select();
  }
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != 0) return;
  // With navigation set to None a press does not select the widget, yet it still counts as pressed
  // for the tint.
  if (IsInteractable() && navigation.mode != Navigation::None)
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(&object());
  pointerDown_ = true;
  UpdateTint();
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != 0) return;
  pointerDown_ = false;
  UpdateTint();
}
void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  UpdateTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  UpdateTint();
}

// ---- Button -------------------------------------------------------------------------------------

void Button::Press() {
  // Clicks, submits and direct calls meet here, so this one check covers them.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}
void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != 0) return;
  Press();
}
void Button::OnSubmit(BaseEventData&) { Press(); }

// ---- Toggle -------------------------------------------------------------------------------------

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
  // Leaving the group first means a disabled toggle neither counts as the one that is on nor gets
  // switched off by the others.
  if (ToggleGroup* g = group.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group.get()) old->UnregisterToggle(this);
  group = g;
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    if (isOn) g->NotifyToggleOn(this, true);
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  // This also ends the recursion through the group: members that are already off return here
  // without a notice.
  if (isOn == on) return;
  ToggleGroup* g = group.get();
  // The group's rules bind only while both the group and this toggle are active; otherwise the
  // state changes freely.
  const bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  if (inGroup && !on && !g->allowSwitchOff) {
    // The last one on in a group that must keep one stays on: no change, no notice.
    bool otherOn = false;
    // ActiveToggles lists the members that are on, this one included, whether or not their objects
    // are active.
    for (Toggle* t : g->ActiveToggles())
      if (t != this) otherOn = true;
    if (!otherOn) return;
  }
  // The others go off (and are told) before this one goes on.
  if (inGroup && on) g->NotifyToggleOn(this, notify);
  isOn = on;
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::UpdateGraphic() {
  if (Graphic* gr = graphic.get()) gr->setEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn);
}
void Toggle::OnSubmit(BaseEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn);
}

// ---- ToggleGroup --------------------------------------------------------------------------------

void ToggleGroup::Start() {
  // More than one member on: the first keeps it.
  bool seen = false;
  // Goes in order of registration: with A off and B and C on, B stays on and C goes off without a
  // notice.
  for (auto& h : toggles_) {
    Toggle* t = h.get();
    if (!t || !t->isOn) continue;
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
  // Without this, Set would refuse to switch off the last member that is on.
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

// ---- Slider -------------------------------------------------------------------------------------

void Slider::Start() {
  float v = value;
  // NaN compares unequal to everything, so Set cannot take its early return and the visuals are
  // brought in line with the stored value. It is clamped and rounded on the way, without a notice.
  value = std::nanf("");
  Set(v, false);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A range that runs downwards works: from 10 to 0, the
  // value 7.5 gives -2.5 / -10 = 0.25.
  if (maxValue == minValue) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  // minValue may lie above maxValue, while std::clamp needs its bounds in order.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value) return;
  value = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
  // Fill and handle are placed by anchors, as fractions of their parents. At n = 0.25 the fill
  // spans 0 to 0.25 along the axis, or 0.75 to 1 when reversed, and both handle anchors meet at
  // 0.25 or 0.75. Across the axis they span the full parent.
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
  // The anchors are fractions of the parent rectangle, so the pointer has to be measured in that
  // same rectangle. The slider's own rectangle serves when neither part has a parent.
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
  // In an area from -100 to 100 a pointer at 50 gives 150 / 200 = 0.75. Beyond the ends the result
  // leaves 0 to 1, and SetNormalizedValue clamps it.
  float n = (local[a] - r.Min()[a]) / size;
  SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnMove(AxisEventData& e) {
  if (!isActiveAndEnabled() || !IsInteractable()) {
    // A slider that cannot be used still passes moves on, so the selection does not get stuck on
    // it.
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
    // A move across the axis has sign 0 and goes to plain navigation. In Explicit mode a usable
    // link along the axis wins over the value change; without one the value still moves.
    Selectable* explicitTo = nullptr;
    if (sign != 0) explicitTo = horiz ? (sign < 0 ? FindSelectableOnLeft() : FindSelectableOnRight())
                                      : (sign < 0 ? FindSelectableOnDown() : FindSelectableOnUp());
    if (sign == 0 || explicitTo) {
      Selectable::OnMove(e);
      return;
    }
  }
  // Turned round after the links are looked up, since links belong to the side moved to, while the
  // value follows the slider's direction.
  if (reversed()) sign = -sign;
  float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
  SetValue(value + sign * step);
  // Used up even at the end of the range, where the value no longer changes, so the slider keeps
  // the selection.
  e.used = true;
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button == 0 && IsInteractable()) FromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button == 0 && IsInteractable()) FromPointer(e.position);
}

// ---- ScrollRect ---------------------------------------------------------------------------------

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
  RectTransform* v = viewRect();
  if (!v) return {};
  Rect r = v->rect();
  return {r.Min(), r.Max()};
}

// Takes the content's corners into the view's space and boxes them, so the result can be compared
// with ViewBounds even when the content is scaled or rotated.
ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
  RectTransform* v = viewRect();
  RectTransform* c = content.get();
  if (!v || !c) return {};
  c->Refresh();
  Bounds2 b{Vec2(kInfinity), Vec2(-kInfinity)};
  for (const Vec3& w : c->GetWorldCorners()) {
    Vec2 p(v->transform().InverseTransformPoint(w));
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

// Returns the correction that brings the content back over the view after a shift by delta; zero
// means the shift stays within bounds. With a view from -100 to 100, content from -300 to 100
// shifted by 250 spans -50 to 350, which leaves a gap on the left, so the correction is -50. An
// axis that does not scroll gets 0.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0.0f);
  if (movementType == Unrestricted || !content || !viewRect()) return offset;
  Bounds2 view = ViewBounds();
  Bounds2 c = ContentBounds();
  c.min += delta;
  c.max += delta;
  const bool on[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!on[a]) continue;
    const float cs = c.max[a] - c.min[a], vs = view.max[a] - view.min[a];
    if (cs <= vs) {
      // Smaller than the view: pinned to the left or the top.
      offset[a] = a == 0 ? view.min[a] - c.min[a] : view.max[a] - c.max[a];
    } else if (c.min[a] > view.min[a]) {
      offset[a] = view.min[a] - c.min[a];
    } else if (c.max[a] < view.max[a]) {
      offset[a] = view.max[a] - c.max[a];
    }
  }
  return offset;
}

// The scrolling paths end here. Locked axes keep their position, and listeners hear of a move only
// if the position really changed, so an idle LateUpdate stays silent.
void ScrollRect::MoveContent(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 cur = c->anchoredPosition;
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p == cur) return;
  c->SetAnchoredPosition(p);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  // Only Clamped corrects at once; Elastic content may be put out of bounds, and LateUpdate then
  // pulls it back.
  if (movementType == Clamped) p += CalculateOffset(p - c->anchoredPosition);
  MoveContent(p);
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds2 view = ViewBounds(), c = ContentBounds();
  Vec2 out(0.0f);
  for (int a = 0; a < 2; ++a) {
    float hidden = (c.max[a] - c.min[a]) - (view.max[a] - view.min[a]);
    // Content that fits has nothing to scroll and reports the left or top end, where
    // CalculateOffset pins it. Otherwise 0 is left or bottom and 1 is right or top: content from
    // -300 to 100 in a view from -100 to 100 hides 200 and gives 200 / 200 = 1.
    if (hidden <= 0) out[a] = a == 1 ? 1.0f : 0.0f;
    else out[a] = (view.min[a] - c.min[a]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
  RectTransform* ct = content.get();
  if (!ct) return;
  Bounds2 view = ViewBounds(), c = ContentBounds();
  Vec2 pos = ct->anchoredPosition;
  for (int a = 0; a < 2; ++a) {
    float hidden = (c.max[a] - c.min[a]) - (view.max[a] - view.min[a]);
    if (hidden <= 0) continue;
    // The inverse of normalizedPosition. With that same content and n = 0.5 the target minimum is
    // -100 - 0.5 * 200 = -200, so the content moves by 100.
    float targetMin = view.min[a] - std::clamp(n[a], 0.0f, 1.0f) * hidden;
    pos[a] += targetMin - c.min[a];
  }
  StopMovement();
  MoveContent(pos);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(Vec2(horizontalNormalizedPosition(), v)); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(Vec2(v, verticalNormalizedPosition())); }

Vec2 ScrollRect::LocalPointer(Vec2 screen) const {
  RectTransform* c = content.get();
  // The parent's space stays put while the content moves. Measured in the content's own space, the
  // pointer would shift with the drag it causes.
  Object* space = c && c->object().parent() ? c->object().parent() : &object();
  Vec3 local(0.0f);
  // A pointer off a world-space canvas's plane keeps the drag where it is.
  if (!ScreenPointToLocalPoint(space->transform(), screen, local)) return pointerStart_;
  return Vec2(local);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != 0 || !content || !isActiveAndEnabled()) return;
  dragging_ = true;
  StopMovement();
  // OnDrag works from these two starting points and the whole distance moved, so small errors do
  // not add up and returning the pointer undoes an overshoot.
  pointerStart_ = LocalPointer(e.position);
  contentStart_ = content->anchoredPosition;
}

namespace {
// Turns an overshoot into a shorter one that nears viewSize without reaching it, with the sign of
// over. An overshoot of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != 0 || !content) return;
  Vec2 pos = contentStart_ + (LocalPointer(e.position) - pointerStart_);
  Vec2 offset = CalculateOffset(pos - content->anchoredPosition);
  // The full correction puts the content in bounds. For Elastic a damped part of it is then taken
  // back: an offset of -100 in a view of 200 leaves the content about 43 past the edge.
  pos += offset;
  if (movementType == Elastic) {
    Bounds2 view = ViewBounds();
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) pos[a] -= RubberDelta(offset[a], view.max[a] - view.min[a]);
  }
  MoveContent(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != 0) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content || !isActiveAndEnabled()) return;
  Vec2 d = e.scrollDelta;
  d.y = -d.y;  // the wheel away from the user shows what is above
  // With one axis enabled the larger wheel component drives it, so an ordinary vertical wheel also
  // scrolls a horizontal list.
  if (vertical && !horizontal) {
    if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
    d.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
    d.y = 0;
  }
  Vec2 pos = content->anchoredPosition + d * scrollSensitivity;
  // Elastic is held to the bounds here too, so the wheel does not overshoot as a drag can.
  if (movementType != Unrestricted) pos += CalculateOffset(pos - content->anchoredPosition);
  StopMovement();
  MoveContent(pos);
}

// While not dragged, the content moves by spring or inertia; while dragged, its speed is measured
// for the glide after release. Axes are handled separately, so one can spring back while the other
// glides.
void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = UnscaledDt();
  Vec2 pos = c->anchoredPosition;
  if (!dragging_ && dt > 0) {
    Vec2 offset = CalculateOffset();
    for (int a = 0; a < 2; ++a) {
      if (movementType == Elastic && offset[a] != 0) {
        // Springs back: 95 % of the way in `elasticity` seconds.
        float k = 1.0f - std::exp(-3.0f * dt / std::max(1e-3f, elasticity));
        // The last half unit is closed in one step, as the exponential alone would only creep
        // closer.
        pos[a] += std::fabs(offset[a]) < 0.5f ? offset[a] : offset[a] * k;
        velocity[a] = 0;
      } else if (inertia) {
        // decelerationRate is the share of speed left after one second: at 0.25 a step of half a
        // second keeps 0.25^0.5 = 0.5. Below 1 unit per second the glide ends, or it would trail
        // on in tiny moves.
        velocity[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
        pos[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0;
      }
    }
    // Inertia may have carried the content past an edge in this frame.
    if (movementType == Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
    MoveContent(pos);
  }
  if (dragging_ && inertia && dt > 0) {
    Vec2 v = (c->anchoredPosition - prevPosition_) / dt;
    // Blends towards the newly measured speed to smooth out uneven pointer steps: a frame of 0.02
    // s takes over 20 %, one of 0.1 s or longer the whole value.
    velocity = velocity + (v - velocity) * std::min(1.0f, dt * 10);
  }
  // Stored on idle frames too, so a drag's first measurement starts from the latest position and
  // not from where an earlier drag ended.
  prevPosition_ = c->anchoredPosition;
}

// ---- registration -------------------------------------------------------------------------------

namespace {
// Registers the shared fields through the concrete type T, so the derived widgets list them as
// their own. A new Selectable field needs one entry here to appear in the four types that call
// this.
template <class T>
void SelectableFields(TypeBuilder<T>& t) {
  t.field("interactable", &T::interactable);
  t.field("navigation", &T::navigation);
  t.field("targetGraphic", &T::targetGraphic);
  t.field("normalColor", &T::normalColor);
  t.field("highlightedColor", &T::highlightedColor);
  t.field("pressedColor", &T::pressedColor);
  t.field("selectedColor", &T::selectedColor);
  t.field("disabledColor", &T::disabledColor);
}
}  // namespace

TWK_COMPONENT(Selectable) { SelectableFields(t); }
TWK_COMPONENT(Button) {
  SelectableFields(t);
  t.field("onClick", &Button::onClick);
  t.method("Press", &Button::Press);
}
TWK_COMPONENT(Toggle) {
  SelectableFields(t);
  t.field("isOn", &Toggle::isOn);
  t.field("group", &Toggle::group);
  t.field("graphic", &Toggle::graphic);
  t.field("onValueChanged", &Toggle::onValueChanged);
  t.method("SetIsOn", &Toggle::SetIsOn);
}
TWK_COMPONENT(ToggleGroup) { t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }
TWK_COMPONENT(Slider) {
  SelectableFields(t);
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
TWK_COMPONENT(ScrollRect) {
  t.field("content", &ScrollRect::content);
  t.field("viewport", &ScrollRect::viewport);
  t.field("horizontal", &ScrollRect::horizontal);
  t.field("vertical", &ScrollRect::vertical);
  t.field("movementType", &ScrollRect::movementType);
  t.field("elasticity", &ScrollRect::elasticity);
  t.field("inertia", &ScrollRect::inertia);
  t.field("decelerationRate", &ScrollRect::decelerationRate);
  t.field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  t.state("velocity", &ScrollRect::velocity);
  t.method("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace eng
