/*
 * Tracks the interaction state of a widget, tints its graphic to match and finds the neighbour a
 * move press leads to. Enabled widgets sit in one shared registry, which FindSelectable searches.
 * Pointer and selection handlers set flags and then call UpdateTint, which derives the colour from
 * them. The selection itself belongs to the event system; hasSelection_ is a local copy kept by
 * OnSelect and OnDeselect and read afresh in OnEnable.
 */
#include "engine/ui/selectable.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Holds plain pointers without owning them, so OnDisable has to take a widget out before it is
// destroyed. Being a local static, the list is built on first use, whatever the order of static
// initialisation.
std::vector<Selectable*>& Registry() {
  static std::vector<Selectable*> all;
  return all;
}
}  // namespace

// ---- Selectable ---------------------------------------------------------------------------------

const std::vector<Selectable*>& Selectable::allSelectables() { return Registry(); }

void Selectable::Awake() {
  // A graphic assigned from data or code is kept; the object's own is only the fallback.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  auto& r = Registry();
  // The search keeps a widget from being listed twice.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
  // Asked from the event system, since the selection may have changed while this widget was
  // disabled.
  hasSelection_ = isSelected();
  UpdateTint();
}

void Selectable::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  // Forgets the press and hover, so the widget does not come back looking pressed when enabled
  // again.
  pointerInside_ = pointerDown_ = false;
  UpdateTint();
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(object()); }

// Use this instead of writing the field: it also gives up the selection and refreshes the tint.
// The field is written first, so a tint update set off by the deselection already sees the new
// state.
void Selectable::SetInteractable(bool on) {
  interactable = on;
  if (!on && isSelected())
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
  UpdateTint();
}

void Selectable::Select() {
  auto* es = EventSystem::current();
  // A request made while the event system is in the middle of changing the selection is dropped.
  if (!es || es->alreadySelecting()) return;
  es->SetSelectedGameObject(&object());
}

bool Selectable::isSelected() const {
  auto* es = EventSystem::current();
  return es && es->currentSelectedGameObject() == &object();
}

// The first matching state wins: disabled, pressed, selected, highlighted, normal. Pressed also
// needs the pointer inside, so sliding off with the button held shows the selected or normal
// colour until the pointer returns.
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

// Scores the registered widgets by how well they line up with the direction and how near they are.
// Null for a zero direction or when nothing lies ahead.
Selectable* Selectable::FindSelectable(Vec3 dir) const {
  if (glm::length(dir) < 1e-6f) return nullptr;
  dir = glm::normalize(dir);
  auto* rt = GetComponent<RectTransform>();
  Vec3 from = transform().position();
  if (rt) {
    // The point of the rectangle's edge in the move direction, in world space.
    Vec3 localDir = glm::inverse(transform().rotation()) * dir;
    Vec2 d(localDir);
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    // Dividing by the larger component stretches the direction to the rectangle's border: (0.6,
    // 0.8) becomes (0.75, 1). On a centred 100 x 40 rectangle a move right starts at (50, 0).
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
    // Drops candidates behind or exactly beside the start, and also a zero v, which would divide
    // by zero below.
    if (dot <= 0) continue;
    // The cosine of the angle divided by the distance. Moving right, a candidate at (100, 0)
    // scores 0.01 and one at (100, 100) scores 0.005. On a tie the one registered first stays.
    float score = dot / glm::dot(v, v);
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

namespace {
// A link to a disabled or inactive widget counts as no link.
Selectable* Explicit(const Handle<Selectable>& h) {
  Selectable* s = h.get();
  return s && s->isActiveAndEnabled() ? s : nullptr;
}
}  // namespace

// An explicit link is final: when it leads nowhere, no search by direction follows. Otherwise the
// direction is turned by the widget's own rotation, so left stays left on a rotated canvas.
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
// Vertical mode searches only here and in the downward twin, Horizontal only in the left and right
// ones; Automatic searches in all four.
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
    // Left unset when there is no neighbour, so the caller can tell that the move did nothing.
    e.used = true;
    to->Select();
  }
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != 0) return;
  // With navigation None a widget can be pressed but does not take the selection.
  if (IsInteractable() && navigation.mode != Navigation::None)
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(&object());
  // Recorded even when not interactable; UpdateTint tests for disabled first, so the press does
  // not show.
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

TWK_COMPONENT(Selectable) { DescribeSelectableFields(t); }

}  // namespace eng
