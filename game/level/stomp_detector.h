#pragma once
// Something that reacts to the bear stomping on it. So far only the call, which does nothing yet.
#include "engine/core/component.h"

class StompDetector : public eng::Component {
 public:
  virtual void OnPlayerStomp() {}
};
