/*
 * Scrolls a content rectangle under a viewport by rewriting the content's anchored position.
 * Drags, the wheel and the per-frame update each work out a wanted position, correct it with
 * CalculateOffset and pass it to MoveContent, which writes it and raises onValueChanged. Limits
 * are compared in the viewport's local space, where both rectangles are expressed. OnBeginDrag
 * must run before OnDrag, because it records the pointer and content positions the drag is
 * measured from. While a drag lasts LateUpdate estimates a velocity, and afterwards it spends that
 * velocity as inertia or springs the content back.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Zero without a runtime, which makes LateUpdate skip springing, inertia and velocity tracking.
float UnscaledDt() { return Runtime::Exists() ? Time::unscaledDeltaTime() : 0.0f; }
}  // namespace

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

// Refresh comes first so that the corners reflect the current anchors. Mapping world corners into
// the viewport's space takes in scale and rotation between the two; the result is the box around
// the four mapped corners.
ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
  RectTransform* v = viewRect();
  RectTransform* c = content.get();
  if (!v || !c) return {};
  c->Refresh();
  // Inside out at first, so the first corner sets both ends.
  Bounds2 b{Vec2(kInfinity), Vec2(-kInfinity)};
  for (const Vec3& w : c->GetWorldCorners()) {
    Vec2 p(v->transform().InverseTransformPoint(w));
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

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

void ScrollRect::MoveContent(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 cur = c->anchoredPosition;
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  // LateUpdate calls this every frame, so without this return a resting view would raise the event
  // each time.
  if (p == cur) return;
  c->SetAnchoredPosition(p);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  // Only Clamped is corrected here; an Elastic view may be placed outside its limits, and
  // LateUpdate then brings it back.
  if (movementType == Clamped) p += CalculateOffset(p - c->anchoredPosition);
  MoveContent(p);
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds2 view = ViewBounds(), c = ContentBounds();
  Vec2 out(0.0f);
  for (int a = 0; a < 2; ++a) {
    // The content length that does not fit the view. For a view of 0..100 and content of -50..250
    // it is 200, and the position is 50 / 200 = 0.25. The result is not clamped, so an
    // overstretched elastic view reads outside 0..1.
    float hidden = (c.max[a] - c.min[a]) - (view.max[a] - view.min[a]);
    // With nothing to scroll the answer is left and top, the same corner CalculateOffset pins
    // small content to.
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
    // The inverse of normalizedPosition: 0.25 of 200 hidden units puts the content's lower edge 50
    // below the view's.
    float targetMin = view.min[a] - std::clamp(n[a], 0.0f, 1.0f) * hidden;
    pos[a] += targetMin - c.min[a];
  }
  // Otherwise leftover inertia would carry the content away from the place just set.
  StopMovement();
  MoveContent(pos);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(Vec2(horizontalNormalizedPosition(), v)); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(Vec2(v, verticalNormalizedPosition())); }

// Measured in the space of the content's parent, which is where anchoredPosition moves. The parent
// stays put while the content is dragged, so the pointer reading does not shift with it.
Vec2 ScrollRect::LocalPointer(Vec2 screen) const {
  RectTransform* c = content.get();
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
  // Both starting points are taken together; OnDrag adds the whole pointer travel to
  // contentStart_, so no error builds up from event to event.
  pointerStart_ = LocalPointer(e.position);
  contentStart_ = content->anchoredPosition;
}

namespace {
// The part of an overshoot that stays visible. Pulling 50 past the edge of a view 100 long gives
// (1 - 1 / 1.275) * 100, about 21.6; longer pulls approach the view's size. The sign follows the
// overshoot.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != 0 || !content) return;
  Vec2 pos = contentStart_ + (LocalPointer(e.position) - pointerStart_);
  // CalculateOffset works from where the content is now, so it is given the difference and not the
  // target.
  Vec2 offset = CalculateOffset(pos - content->anchoredPosition);
  // This puts the content exactly on the limit; Elastic then gives back the damped part of the
  // overshoot.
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
  // A view with one axis takes whichever wheel component is larger, so a sideways wheel still
  // scrolls a vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
    d.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
    d.y = 0;
  }
  Vec2 pos = content->anchoredPosition + d * scrollSensitivity;
  // Elastic is held to the limits here too: the wheel stops at the edge and does not stretch past
  // it.
  if (movementType != Unrestricted) pos += CalculateOffset(pos - content->anchoredPosition);
  StopMovement();
  MoveContent(pos);
}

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
        // The exponential approach would not arrive by itself, so the last half unit is closed in
        // one step. With elasticity 0.1 and a frame of 0.016 s, k is about 0.38.
        pos[a] += std::fabs(offset[a]) < 0.5f ? offset[a] : offset[a] * k;
        velocity[a] = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: after half a
        // second 0.135 leaves about 37 % of the speed, however many frames that took.
        velocity[a] *= std::pow(decelerationRate, dt);
        // Ends the slide, after which MoveContent sees an unchanged position and stays quiet.
        if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
        pos[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0;
      }
    }
    if (movementType == Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
    MoveContent(pos);
  }
  if (dragging_ && inertia && dt > 0) {
    Vec2 v = (c->anchoredPosition - prevPosition_) / dt;
    // Smooths the drag speed: a 0.016 s frame moves the estimate 16 % towards the new reading, and
    // the cap prevents overshooting on frames longer than 0.1 s.
    velocity = velocity + (v - velocity) * std::min(1.0f, dt * 10);
  }
  // Stored outside drags as well, so the first frame of a drag does not measure a jump from an old
  // position.
  prevPosition_ = c->anchoredPosition;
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
