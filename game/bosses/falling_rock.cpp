/*
 * Moves a rock straight down at a constant speed, turning child 0 at random rates drawn once in
 * Start and holding child 1 at ground height below it, until it nears groundLevel and is replaced
 * by its burst.
 */
#include "game/bosses/falling_rock.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"

TWK_COMPONENT(FallingRock) {
  t.field("rotateSpeed", &FallingRock::rotateSpeed);
  t.field("particles", &FallingRock::particles);
  t.field("groundLevel", &FallingRock::groundLevel);
  t.state("dir", &FallingRock::dir);
}

void FallingRock::Start() {
  const int r = rotateSpeed;
  dir = eng::Vec3(static_cast<float>(eng::Random::Range(-r, r)), static_cast<float>(eng::Random::Range(-r, r)),
                  static_cast<float>(eng::Random::Range(-r, r)));
}

void FallingRock::Update() {
  const float dt = eng::Time::deltaTime();
  eng::Transform& t = transform();
  t.setPosition(t.position() - eng::Vec3(0, kFallSpeed * dt, 0));
  // The burst comes 2 units above the ground: with the default groundLevel of -10, once y is below
  // -8.
  if (t.position().y < groundLevel + 2) {
    if (!particles.empty()) eng::World().Instantiate(particles, t.position(), eng::Euler(-90, 0, 0));
    eng::Destroy(&object());
    return;
  }
  if (t.childCount() > 0) t.GetChild(0)->Rotate(dir * dt);
  if (t.childCount() > 1) {
    const eng::Vec3 p = t.position();
    t.GetChild(1)->setPosition(eng::Vec3(p.x, groundLevel, p.z));
  }
}
