/*
 * Follows the event system's selection: when it moves to another row of this list, Update measures
 * how far the row lies below the content's parent and scrolls if that is outside the band from 0.2
 * to 0.6 of the view height. The scroll works on the content's anchored y, where a larger value
 * shows rows further down.
 */
#include "game/ui/auto_scroll_rect.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/core/twk_utils.h"
#include "game/ui/ui_nav_manager.h"

#include <algorithm>

TWK_COMPONENT(AutoScrollRect) {
  t.field("scrollRect", &AutoScrollRect::scrollRect);
  t.field("scrollRectTransform", &AutoScrollRect::scrollRectTransform);
}

void AutoScrollRect::Awake() {
  // Handles set in the scene win; only empty ones are filled from this object.
  if (!scrollRect) scrollRect = GetComponent<eng::ScrollRect>();
  if (!scrollRectTransform) scrollRectTransform = GetComponent<eng::RectTransform>();
}

void AutoScrollRect::Update() {
  eng::EventSystem* es = eng::EventSystem::current();
  eng::Object* selected = es ? es->currentSelectedGameObject() : nullptr;
  if (!selected || selected == lastSelected.get()) return;
  eng::ScrollRect* scroll = scrollRect.get();
  eng::RectTransform* view = scrollRectTransform.get();
  if (!scroll || !view) return;
  contentPanel = scroll->content;
  eng::RectTransform* content = contentPanel.get();
  if (!content || !selected->IsChildOf(&content->object())) return;
  selectedRectTransform = selected->GetComponent<eng::RectTransform>();

  UINavManager* nav = TWKUtils::GetNavManager();
  const float k = nav && nav->useCameraSpaceUI ? 128.0f : 1.0f;
  const eng::Transform* parent = content->transform().parent();
  const float parentY = parent ? parent->position().y : 0.0f;
  const float y = TWKUtils::GetCanvasScaleFactor() * (parentY - selected->transform().position().y) * k;
  const float h = view->size().y;
  const float contentY = content->anchoredPosition.y;
  if (y < 0.2f * h) {
    // Puts the row on the band's upper edge, but never scrolls above the list's start. Example: h
    // = 500, contentY = 100 and y = 50 give 100 + 50 - 100 = 50, which leaves the row at 100, a
    // fifth of the view.
    ScrollTo(std::max(0.0f, contentY + y - 0.2f * h));
  } else if (y > 0.6f * h) {
    // Puts the row on the lower edge, limited by the content's end: with the same h and contentY,
    // y = 400 gives 100 + 400 - 300 = 200.
    ScrollTo(std::min(k + content->size().y - h, contentY + y - 0.6f * h));
  }
  lastSelected = selected;
}

void AutoScrollRect::ScrollTo(float target) {
  // Two glides at once would both write the content's position, so the running one is stopped
  // first.
  TWKUtils::TryStopRoutine(this, scrolling_);
  scrolling_ = StartRoutine(SmoothScroll(target));
}

eng::Routine AutoScrollRect::SmoothScroll(float target) {
  eng::RectTransform* content = contentPanel.get();
  if (!content) co_return;
  const float start = content->anchoredPosition.y;
  float t = 0;
  while (t < 1.0f) {
    // Checked again after each wait, before the raw pointer is used, because the list may be
    // destroyed during the glide.
    if (!contentPanel) co_return;
    content->SetAnchoredPosition(eng::Vec2(content->anchoredPosition.x, start + (target - start) * t));
    co_await eng::NextFrame();
    t += eng::Time::unscaledDeltaTime() * 5.0f;
  }
  // The loop ends without drawing t = 1, so the exact target is set here.
  if (contentPanel) content->SetAnchoredPosition(eng::Vec2(content->anchoredPosition.x, target));
}
