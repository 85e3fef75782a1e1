#pragma once
// An object the bear can pick up and carry. So far only the carried flag the player sets.
#include "engine/core/component.h"

class GrabbableObject : public eng::Component {
 public:
  bool isGrabed = false;
};
