#pragma once
// A lever the player switches by touching it. So far only the call, which does nothing yet.
#include "engine/core/component.h"

class Lever : public eng::Component {
 public:
  void Trigger() {}
};
