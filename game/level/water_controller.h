#pragma once
// A water volume. So far only the current the player reads; the volume's entry, exit and
// surface notices come with the water rules of the level objects.
#include "engine/core/component.h"
#include "engine/math/math.h"

class WaterController : public eng::Component {
 public:
  eng::Vec2 swimMovement{0.0f};  // the current, x and z in world units per second
};
