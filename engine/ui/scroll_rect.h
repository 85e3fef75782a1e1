#pragma once
// A scroll view: content dragged, scrolled or set by position inside a viewport, with elastic
// or clamped edges and inertia.
#include "engine/core/component.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"

namespace eng {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // none: this object's rectangle
  bool horizontal = true, vertical = true;
  int movementType = Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 20.0f;  // canvas units per wheel notch
  ValueEvent<Vec2> onValueChanged;

  Vec2 velocity{0.0f};

  void LateUpdate() override;
  void StopMovement() { velocity = Vec2(0.0f); }
  bool dragging() const { return dragging_; }

  // Places the content (its anchored position), applying the movement limits now.
  void SetContentAnchoredPosition(Vec2 p);
  // 0..1 along each axis: 0 left / bottom, 1 right / top; (0, 1) shows the top-left.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 n);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v);

  RectTransform* viewRect() const;
  // How far the content must move to sit inside the limits (zero when inside), in the view's
  // local units.
  Vec2 CalculateOffset(Vec2 delta = Vec2(0.0f)) const;

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  struct Bounds2 { Vec2 min, max; };
  Bounds2 ContentBounds() const;
  Bounds2 ViewBounds() const;
  Vec2 LocalPointer(Vec2 screen) const;
  void MoveContent(Vec2 p);
  bool dragging_ = false;
  Vec2 pointerStart_{0.0f}, contentStart_{0.0f}, prevPosition_{0.0f};
};

}  // namespace eng
