#pragma once
// Something that reacts to the bear landing a stomp on it. The player's stomp calls the target
// found on the object its downward cast hits.
#include "engine/core/component.h"

class StompDetector : public eng::Component {
 public:
  virtual void OnPlayerStomp() = 0;

  // Stomp targets carry the tag "StompDetector".
  void Start() override;
};
