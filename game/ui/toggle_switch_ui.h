#pragma once
// The animated on/off look of an options switch: its child 0's animator follows the toggle's
// state through the bool "toggle".
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/widgets.h"

class ToggleSwitchUI : public eng::Component {
 public:
  bool setupClickEvent = false;  // attach Clicked to the toggle itself
  eng::Handle<eng::Toggle> toggle;
  eng::Handle<eng::Animator> anim;

  // Refreshes the look from the toggle's state.
  void Clicked();

  void Awake() override;
  void Start() override;
  void OnEnable() override { Clicked(); }
};
