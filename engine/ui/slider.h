#pragma once
// A slider: a value between its limits set by dragging, pointer presses or move presses.
#include "engine/ui/selectable.h"

namespace eng {

class Slider : public Selectable, public IDragHandler {
 public:
  enum Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  int direction = LeftToRight;
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  ValueEvent<float> onValueChanged;

  void Start() override;
  void SetValue(float v);  // clamped (and rounded for whole numbers); handlers only on a change
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnMove(AxisEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void FromPointer(Vec2 screen);
  int axis() const { return direction >= BottomToTop ? 1 : 0; }
  bool reversed() const { return direction == RightToLeft || direction == TopToBottom; }
};

}  // namespace eng
