/*
 * Works out from the scene clock each frame whether the platform is there and gives the renderer
 * and the collider the same answer. No phase is stored per platform, so equal beats cannot drift
 * apart.
 */
#include "game/arcade/rythm_platform.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"

#include <cmath>

TWK_COMPONENT(RythmPlatform) {
  t.field("beatPerSecond", &RythmPlatform::beatPerSecond);
  t.field("reverse", &RythmPlatform::reverse);
}

bool RythmPlatform::IsSolid(double sceneSeconds, float beatLength, bool reverse) {
  if (!(beatLength > 0)) return !reverse;  // a broken beat stands still rather than dividing by zero
  // The phase runs from 0 to 2 over two beats. With a beat of 1.5 s, 4 s gives 2.67, which wraps
  // to 0.67: the plain platform is solid and the reverse one gone.
  const double phase = std::fmod(sceneSeconds / beatLength, 2.0);
  return reverse ? phase >= 1 : phase < 1;
}

void RythmPlatform::Update() {
  const bool on = IsSolid(eng::Time::timeSinceLevelLoad(), beatPerSecond, reverse);
  if (auto* r = GetComponent<eng::Renderer>()) r->setEnabled(on);
  if (auto* c = GetComponent<eng::Collider>()) c->setEnabled(on);
}
