#pragma once
// The touch area of the camera: finger drags turn the camera, a double tap recentres it.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/event_system.h"

class CameraDragInput : public eng::Component,
                        public eng::IPointerDownHandler,
                        public eng::IDragHandler,
                        public eng::IPointerUpHandler {
 public:
  float lastButtonPress = -1;       // game time of the last finger down
  eng::Vec2 lastTouchPos{0.0f};     // as a fraction of the screen size
  float lastDrag = -1;              // game time of the last drag event

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;

 private:
  void Release();
};
