/*
 * Each physics step turns the item's displacement into a push on vel, adds the spring and damping,
 * and applies the resulting headAngle to the first child.
 */
#include "game/cosmetics/bobble_head.h"

#include "engine/core/reflect.h"

#include <algorithm>

TWK_COMPONENT(BobbleHead) {
  t.field("k", &BobbleHead::k);
  t.field("d", &BobbleHead::d);
  t.state("headAngle", &BobbleHead::headAngle);
  t.state("vel", &BobbleHead::vel);
}

void BobbleHead::Start() {
  previousPos = transform().position();
  headAngle = eng::Vec3(0.0f);
  vel = eng::Vec3(2.0f);
}

void BobbleHead::FixedUpdate() {
  const eng::Vec3 l = transform().InverseTransformPoint(previousPos);
  // Without movement, an angle of 10 and vel 0 give vel -0.25 at k 0.025, so the angle drops to
  // 9.75.
  vel.x = std::clamp(vel.x - k * headAngle.x - d * vel.x + l.z * 15.0f, -90.0f, 90.0f);
  vel.z = std::clamp(vel.z - k * headAngle.z - d * vel.z - l.x * 15.0f, -90.0f, 90.0f);
  vel.y = 0;
  headAngle.x = std::clamp(headAngle.x + vel.x, -90.0f, 90.0f);
  headAngle.y = std::clamp(headAngle.y + vel.z, -20.0f, 20.0f);
  headAngle.z = std::clamp(headAngle.z + vel.z, -90.0f, 90.0f);
  if (transform().childCount() > 0) transform().GetChild(0)->setLocalEulerAngles(headAngle);
  previousPos = transform().position();
}
