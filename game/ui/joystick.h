#pragma once
// The on-screen stick. Its base is the first child, the knob the base's first child; a finger
// down anywhere on the stick's area brings the base under the finger, and dragging writes the
// facade's raw move vector.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"

class Joystick : public eng::Component,
                 public eng::IPointerDownHandler,
                 public eng::IDragHandler,
                 public eng::IPointerUpHandler {
 public:
  eng::Handle<eng::RectTransform> stickRect;                // the knob
  float anchoredStickSize = 0;                              // the stick's radius, canvas units
  eng::Handle<eng::RectTransform> joystickHolderTransform;  // the base
  eng::Vec2 joystickHolderStartPos{0.0f};
  eng::Vec2 joystickHolderTargetPos{0.0f};
  // A finger drags the stick; the facade then leaves the move vector to it.
  static inline bool movingStick = false;
  float screenScaleFactor = 1;
  int lastScreenWidth = 0;
  int lastScreenHeight = 0;
  eng::Vec2 fingerStartPos{0.0f};  // screen pixels

  static bool IsUsingTouchStick() { return movingStick; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;

 private:
  void UpdateScale();
  void CenterKnob();
  // The finger that holds the stick; the others pass over it.
  int finger_ = -1;
};
