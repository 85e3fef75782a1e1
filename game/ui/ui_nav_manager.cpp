/*
 * Follows the event system's current selection and glides a cursor graphic towards it.
 * SetSelectedObject hands a widget to the event system and leaves selectedObject alone;
 * MeasureSelection reads the selection back and works out targetPos from it. Start measures once,
 * and Update moves the cursor before measuring again, so the cursor heads for the target found in
 * the frame before. The press guard and the link setters are static and use none of this per-menu
 * state.
 */
#include "game/ui/ui_nav_manager.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/components.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "game/core/twk_input.h"

#include <algorithm>

TWK_COMPONENT(UINavManager) {
  t.field("cursor", &UINavManager::cursor);
  t.field("useCameraSpaceUI", &UINavManager::useCameraSpaceUI);
  t.field("uiCamera", &UINavManager::uiCamera);
  t.state("selectedObject", &UINavManager::selectedObject);
  t.state("previousSelectedObject", &UINavManager::previousSelectedObject);
  t.state("cursorVisible", &UINavManager::cursorVisible);
  t.state("targetPos", &UINavManager::targetPos);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("UINavManager", "lastButtonPress", &UINavManager::lastButtonPress);
  return true;
}();

namespace {

float Now() { return static_cast<float>(eng::Time::time()); }

eng::Vec2 XY(const eng::Vec3& v) { return eng::Vec2(v.x, v.y); }

}  // namespace

// With remember set, the previous selection is the last one measured, so two calls before the next
// MeasureSelection store the same widget. An inactive target returns before anything changes, the
// previous selection included.
void UINavManager::SetSelectedObject(eng::Object* target, bool remember) {
  if (target && !target->activeInHierarchy()) return;
  if (remember) previousSelectedObject = selectedObject;
  if (eng::EventSystem* es = eng::EventSystem::current()) {
    es->firstSelectedGameObject = target;
    es->SetSelectedGameObject(target);
  }
  if (target)
    if (eng::Selectable* s = target->GetComponent<eng::Selectable>()) {
      s->Select();
      eng::BaseEventData data;
      data.eventSystem = eng::EventSystem::current();
      s->OnSelect(data);
    }
  ShowCursor(target != nullptr);
}

// The delay must be a real float: a bool picks the other overload, and an int or double fits both
// equally well and does not compile.
void UINavManager::SetSelectedObject(eng::Object* target, float delay) {
  StartRoutine(SelectAfter(eng::Handle<eng::Object>(target), delay));
}

eng::Routine UINavManager::SelectAfter(eng::Handle<eng::Object> target, float delay) {
  co_await eng::WaitSeconds(delay);
  // A widget destroyed meanwhile reads as none: the selection is then cleared, as asked.
  SetSelectedObject(target.get(), true);
}

void UINavManager::UnSelect() { SetSelectedObject(nullptr, false); }

// Stores the widget being left as the new previous one, so going back twice, with a measurement
// between, returns to the start.
void UINavManager::GoBackToPreviousSelection() { SetSelectedObject(previousSelectedObject.get(), true); }

void UINavManager::ShowCursor(bool show) {
  // MeasureSelection calls ShowCursor(false) on each frame with nothing selected; without this
  // test each of those frames would skip input again.
  if (show == cursorVisible) return;
  cursorVisible = show;
  if (eng::Object* c = cursor.get()) c->SetActive(show);
  TWKInput::SkipFrame();
}

eng::Vec2 UINavManager::GetSelectionPosition() const {
  if (eng::Object* s = selectedObject.get())
    if (eng::RectTransform* r = s->GetComponent<eng::RectTransform>()) {
      const auto corners = r->GetWorldCorners();
      return (XY(corners[0]) + XY(corners[2])) * 0.5f;
    }
  return TWKInput::GetPointerPos();
}

eng::Vec2 UINavManager::StudioToScreenPos(const eng::Vec3& world) const {
  if (eng::Camera* cam = uiCamera.get()) return XY(cam->WorldToScreenPoint(world));
  return XY(world);
}

bool UINavManager::PreventMultipleButtonPress() {
  const float now = Now();
  // A refused press does not move the mark: after one accepted at 1.00 s, 1.03 is refused and 1.06
  // passes.
  if (now - lastButtonPress < 0.05f) return true;
  lastButtonPress = now;
  return false;
}

namespace {

template <class Set>
void Relink(eng::Selectable* from, Set set) {
  if (!from) return;
  eng::Navigation nav = from->navigation;
  set(nav);
  from->navigation = nav;
}

}  // namespace

void UINavManager::SetUpNavigation(eng::Selectable* from, eng::Selectable* to) {
  Relink(from, [to](eng::Navigation& n) { n.selectOnUp = to; });
}
void UINavManager::SetDownNavigation(eng::Selectable* from, eng::Selectable* to) {
  Relink(from, [to](eng::Navigation& n) { n.selectOnDown = to; });
}
void UINavManager::SetLeftNavigation(eng::Selectable* from, eng::Selectable* to) {
  Relink(from, [to](eng::Navigation& n) { n.selectOnLeft = to; });
}
void UINavManager::SetRightNavigation(eng::Selectable* from, eng::Selectable* to) {
  Relink(from, [to](eng::Navigation& n) { n.selectOnRight = to; });
}

void UINavManager::Start() {
  MeasureSelection();
  // Hidden at start without a frame skip: nothing was shown yet.
  cursorVisible = false;
  if (eng::Object* c = cursor.get()) c->SetActive(false);
  lastButtonPress = Now();
}

void UINavManager::Update() {
  if (selectedObject)
    if (eng::Object* c = cursor.get()) {
      // A 1/60 s frame covers a third of the remaining way; from 0.04 s upwards the share stays at
      // 0.8, so a long frame cannot overshoot.
      const float t = std::clamp(eng::Time::unscaledDeltaTime() * 20.0f, 0.0f, 0.8f);
      const eng::Vec3 p = c->transform().position();
      const eng::Vec3 step = (eng::Vec3(targetPos, p.z) - p) * t;
      eng::RectTransform* r = c->GetComponent<eng::RectTransform>();
      const eng::Transform* parent = c->transform().parent();
      if (r && parent) {
        // The layout places a rectangle from its anchored position: move that, in the parent's units.
        const eng::Vec3 local = parent->InverseTransformVector(step);
        r->SetAnchoredPosition(r->anchoredPosition + eng::Vec2(local.x, local.y));
      } else {
        c->transform().setPosition(p + step);
      }
    }
  MeasureSelection();
}

void UINavManager::MeasureSelection() {
  eng::EventSystem* es = eng::EventSystem::current();
  eng::Object* current = es ? es->currentSelectedGameObject() : nullptr;
  if (!current) {
    eng::Object* sel = selectedObject.get();
    // The event system lost its selection while the cursor was showing: the last widget is
    // selected again if still active. UnSelect hides the cursor, which keeps this from undoing it.
    if (sel && sel->activeInHierarchy() && cursorVisible) SetSelectedObject(sel, false);
    else ShowCursor(false);
    return;
  }
  const eng::Vec2 pos = XY(current->transform().position());
  const eng::Vec2 moved = pos - lastButtonPos;
  // The limit is a squared distance, so moves under 0.00001 count as standing still and targetPos
  // is kept.
  if (current == selectedObject.get() && glm::dot(moved, moved) < 1e-10f) return;
  selectedObject = current;
  lastButtonPos = pos;
  if (eng::RectTransform* r = current->GetComponent<eng::RectTransform>()) {
    const eng::Vec3 corner = r->GetWorldCorners()[3];  // bottom-right
    targetPos = XY(corner);
    if (useCameraSpaceUI)
      if (eng::Camera* cam = uiCamera.get()) targetPos = XY(cam->WorldToScreenPoint(corner));
  }
}
