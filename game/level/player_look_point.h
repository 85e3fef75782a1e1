#pragma once
// A point the player's head turns toward.
#include "engine/core/component.h"
#include "engine/math/math.h"

class PlayerLookPoint : public eng::Component {
 public:
  eng::Vec3 GetPos() const;
};
