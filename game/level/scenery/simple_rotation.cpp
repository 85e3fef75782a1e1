#include "game/level/scenery/simple_rotation.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"

#include <cmath>

TWK_COMPONENT(SimpleRotation) { t.field("speed", &SimpleRotation::speed); }

void SimpleRotation::OnWillRenderObject() {
  // Wrapped to a turn in double precision: late in a session the float angle would lose degrees.
  const double now = eng::Time::time();
  const eng::Vec3 angles(float(std::fmod(double(speed.x) * now, 360.0)), float(std::fmod(double(speed.y) * now, 360.0)),
                         float(std::fmod(double(speed.z) * now, 360.0)));
  transform().setLocalEulerAngles(angles);
}
