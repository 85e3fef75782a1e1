#pragma once
// Ground the bear may not stand on during a mission (its children's colliders): standing on it
// freezes the bear and, a second later, sends it back with a heart less. Nothing happens while
// pausing is barred (a screen or a wipe owns the game) or while the bear is already frozen.
#include "engine/core/component.h"

class VirtualBarrier : public eng::Component {
 public:
  static constexpr float kSendBackDelay = 1.0f;  // s

  void FixedUpdate() override;
};
