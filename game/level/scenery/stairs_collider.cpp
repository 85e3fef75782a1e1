/*
 * On waking, adds one box collider per step, the first at baseOffset and each next one a further
 * offset along.
 */
#include "game/level/scenery/stairs_collider.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"

#include <algorithm>

TWK_COMPONENT(StairsCollider) {
  t.field("steps", &StairsCollider::steps);
  t.field("size", &StairsCollider::size);
  t.field("offset", &StairsCollider::offset);
  t.field("baseOffset", &StairsCollider::baseOffset);
}

void StairsCollider::Awake() {
  if (steps > kMaxSteps)
    eng::log::Warn("stairs \"{}\": {} steps are too many; building {}", object().path(), steps, kMaxSteps);
  // A negative count builds nothing.
  const int n = std::clamp(steps, 0, kMaxSteps);
  for (int i = 0; i < n; ++i) {
    auto* box = object().AddComponent<eng::BoxCollider>();
    // Collider values are local and the object's scale enlarges them again: an authored 50 is
    // stored as 2.
    box->center = (baseOffset + offset * float(i)) / kModelScale;
    box->size = size / kModelScale;
  }
}
