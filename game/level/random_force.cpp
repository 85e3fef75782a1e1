/*
 * Pushes each direct child that has a rigidbody, once, in Start; deeper descendants are not
 * reached.
 */
#include "game/level/random_force.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"

TWK_COMPONENT(RandomForce) { t.field("force", &RandomForce::force); }

void RandomForce::Start() {
  for (int i = 0; i < object().childCount(); ++i)
    if (auto* b = object().child(i)->GetComponent<eng::Rigidbody>()) {
      // The axes are drawn separately, so the total can exceed force: up to about 173 for a force
      // of 100.
      const float x = eng::Random::Range(-force, force);
      const float y = eng::Random::Range(-force, force);
      const float z = eng::Random::Range(-force, force);
      b->AddForce(eng::Vec3(x, y, z), eng::ForceMode::Force);
    }
}
