/*
 * Sways the first child about x with two summed waves that depend on game time alone.
 */
#include "game/cosmetics/cape_preview.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/core/fast_math.h"

TWK_COMPONENT(CapePreview) {}

float CapePreview::AngleAt(float time) {
  // Stays within about -6 to 16 degrees.
  return FastMath::Sin(2.0f * time) * 8.0f + 5.0f + FastMath::Cos(7.5f * time) * 3.0f;
}

void CapePreview::Update() {
  if (transform().childCount() == 0) return;
  transform().GetChild(0)->setLocalEulerAngles(eng::Vec3(AngleAt(static_cast<float>(eng::Time::time())), 0, 0));
}
