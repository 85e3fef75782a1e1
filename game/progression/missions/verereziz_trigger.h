#pragma once
// The trigger around Verereziz at the end of a run: reaching it wins the mission.
#include "engine/core/component.h"

class VererezizTrigger : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override;
};
