/*
 * Each physics step adds the local velocity to capeAngle, decays it toward zero, then adds flutter
 * and turns the first child.
 */
#include "game/cosmetics/cape_physics.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

TWK_COMPONENT(CapePhysics) {
  t.state("vel", &CapePhysics::vel);
  t.state("capeAngle", &CapePhysics::capeAngle);
}

void CapePhysics::Start() {
  previousPos = transform().position();
  capeAngle = eng::Vec3(20, 0, 0);
}

void CapePhysics::FixedUpdate() {
  const float step = eng::Time::fixedDeltaTime();
  // The old position seen from the new one points backwards: at unit scale, moving 0.1 along local
  // z in 0.02 s gives v.z -5, which adds 5 to capeAngle.x.
  const eng::Vec3 v = transform().InverseTransformPoint(previousPos) / step;
  vel = eng::Vec3(v.y - v.z, 0, v.x * 4.0f);
  capeAngle.x += v.y - v.z;
  capeAngle.z += v.x * 4.0f;
  capeAngle = eng::Lerp(capeAngle, eng::Vec3(0.0f), std::clamp(8.0f * step, 0.0f, 1.0f));
  capeAngle.y = 0;
  const auto time = static_cast<float>(eng::Time::time());
  capeAngle.x = std::min(glm::length(v), 10.0f) * 0.3f * std::sin(20.0f * time) + std::clamp(capeAngle.x, 2.0f, 90.0f);
  capeAngle.z = std::clamp(capeAngle.z, -20.0f, 20.0f);
  if (transform().childCount() > 0) transform().GetChild(0)->setLocalEulerAngles(capeAngle);
  previousPos = transform().position();
}
