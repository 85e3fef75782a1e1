#pragma once
// The on-screen stick.
#include "engine/core/component.h"

class Joystick : public eng::Component {
 public:
  // A finger drags the stick; the facade then leaves the move vector to it.
  static inline bool movingStick = false;

  static bool IsUsingTouchStick() { return movingStick; }
};
