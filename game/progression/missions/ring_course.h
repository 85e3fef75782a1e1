#pragma once
// What the plane course and the car race share: their children are rings in order, each with a
// trigger collider and a renderer, and only the ring to pass next has its collider on and the
// active material, so rings can only be passed in order. The course's root carries a kinematic
// body, so every ring's trigger notices reach it.
#include "engine/core/component.h"
#include "engine/render/material.h"

class RingCourse : public eng::Component {
 public:
  int currentRing = 0;
  eng::MaterialRef activeMaterial;
  eng::MaterialRef inactiveMaterial;

  int RingCount() const { return object().childCount(); }
  // One ring's collider on or off, drawn with the matching material.
  void ArmRing(int ring, bool armed);
  bool IsArmed(int ring) const;
  // Every ring off, ring 0 on and next: the course from its start.
  void ResetRings();
};
