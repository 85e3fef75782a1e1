/*
 * Computes the first child's angles straight from game time, swinging about 15 degrees on x and z
 * and 5 on y, with no dependence on earlier frames.
 */
#include "game/cosmetics/bobble_head_preview.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/core/fast_math.h"

TWK_COMPONENT(BobbleHeadPreview) { t.state("headAngle", &BobbleHeadPreview::headAngle); }

void BobbleHeadPreview::Update() {
  const auto time = static_cast<float>(eng::Time::time());
  const float s = FastMath::Sin(10.0f * time);
  headAngle = eng::Vec3(15.0f * s, -5.0f * s, 15.0f * FastMath::Sin(8.0f * time));
  if (transform().childCount() > 0) transform().GetChild(0)->setLocalEulerAngles(headAngle);
}
