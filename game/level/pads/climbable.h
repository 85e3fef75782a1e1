#pragma once
// A surface the bear climbs while it is inside the surface's trigger. Letting go switches the
// trigger off for 0.5 s, so the same wall cannot be grabbed again at once.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class PlayerController;

class Climbable : public eng::Component {
 public:
  bool playerIn = false;
  eng::Handle<eng::Collider> coll;  // its trigger, found on the first frame

  void Start() override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

  // The player stopped climbing this surface.
  void ExitClimb();
  // Scheduled by ExitClimb.
  void EnableCollider();
  // World height of the top of the trigger's bounds.
  float GetTopHeight() const;
};
