#pragma once
// A surface the bear climbs. So far only the call the player makes when it lets go; the trigger
// that starts and ends the climb comes later.
#include "engine/core/component.h"

class Climbable : public eng::Component {
 public:
  // The player stopped climbing this surface.
  void ExitClimb() {}
};
