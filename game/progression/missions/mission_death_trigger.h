#pragma once
// A fall volume of a mission run (lava, the void under a parkour): the bear that enters it is
// sent back to its restart point and loses a heart. A fall while a wipe already runs, or while
// the bear waits frozen for one, costs nothing more.
#include "engine/core/component.h"

class MissionDeathTrigger : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override;
};
