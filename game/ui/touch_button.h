#pragma once
// An on-screen button: presses a numbered button of the input system's software controller,
// which the bindings map to an action ("Touch/<n>"). Its animator's bool "pressed" mirrors the
// action, so the button also lights up when the action comes from a pad.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/event_system.h"

#include <string>

namespace eng {
class InputPlayer;
class SoftwareController;
}  // namespace eng

class TouchButton : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
 public:
  std::string actionName;
  int buttonId = 0;
  eng::Handle<eng::Animator> anim;
  eng::SoftwareController* touchController = nullptr;
  eng::InputPlayer* player = nullptr;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
};

// Marks the interface of the control-remapping screen; no behaviour of its own.
class InputBindingUI : public eng::Component {};
