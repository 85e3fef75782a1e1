#pragma once
// Asks the endless parkour for its next part when the bear reaches it, then removes itself.
#include "engine/core/component.h"

class ParkourTrigger : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override;
};
