#pragma once
// A teleport zone. So far only whether its collider is solid or a trigger.
#include "engine/core/component.h"

class TeleportTrigger : public eng::Component {
 public:
  // The zone's collider blocks instead of triggering (while the player is dead).
  bool solid = false;

  // Every collider of the zone's object blocks (true) or triggers again.
  void SetSolid(bool s);
};
