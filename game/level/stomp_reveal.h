#pragma once
// Uncovers a hidden object 0.2 s after a stomp and disappears. Without one it is inert.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/level/stomp_detector.h"

class StompReveal : public StompDetector {
 public:
  eng::Handle<eng::Object> revealed;

  void Start() override;
  void OnPlayerStomp() override;
  void Reveal();
};
