#pragma once
// Hands the facade's input system to the control-remapping screen on the same object, so that the
// screen edits the bindings the game reads, whichever scene made it.
#include "engine/core/component.h"

class InputManagerLinker : public eng::Component {
 public:
  void Start() override;
};
