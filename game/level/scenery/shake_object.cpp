#include "game/level/scenery/shake_object.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/math/random.h"

TWK_COMPONENT(ShakeObject) {
  t.field("shakeRadius", &ShakeObject::shakeRadius);
  t.state("startPosition", &ShakeObject::startPosition);
}

void ShakeObject::Awake() { startPosition = transform().position(); }

void ShakeObject::OnEnable() {
  StopRoutine(shake_);
  shake_ = StartRoutine(Shake());
}

eng::Routine ShakeObject::Shake() {
  // Disabling the component leaves the routine running, so it checks the flag itself.
  while (enabled()) {
    transform().setPosition(startPosition + eng::Random::InsideUnitSphere() * shakeRadius);
    co_await eng::WaitSeconds(kPeriod);
  }
}
