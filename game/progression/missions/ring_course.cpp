/*
 * A ring is armed by switching the first collider found under it and repainting its renderers to
 * match. The collider's enabled flag is the only record of that state, so IsArmed reads it back.
 */
#include "game/progression/missions/ring_course.h"

#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"

void RingCourse::ArmRing(int ring, bool armed) {
  // An index outside the course is ignored, so ResetRings can arm ring 0 even on a course without
  // rings.
  if (ring < 0 || ring >= RingCount()) return;
  eng::Object* r = object().child(ring);
  if (auto* collider = r->GetComponentInChildren<eng::Collider>(true)) collider->setEnabled(armed);
  const eng::MaterialRef& m = armed ? activeMaterial : inactiveMaterial;
  // Without a material the ring keeps its look, but its collider has still been switched.
  if (m)
    for (auto* renderer : r->GetComponentsInChildren<eng::Renderer>(true)) renderer->setSharedMaterial(m);
}

bool RingCourse::IsArmed(int ring) const {
  if (ring < 0 || ring >= RingCount()) return false;
  const auto* collider = object().child(ring)->GetComponentInChildren<eng::Collider>(true);
  return collider && collider->enabled();
}

void RingCourse::ResetRings() {
  // Every ring, not only the current one: the scene may hold them all switched on.
  for (int i = 0; i < RingCount(); ++i) ArmRing(i, false);
  currentRing = 0;
  ArmRing(0, true);
}
