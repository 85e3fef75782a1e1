/*
 * Sets the tint just before each draw; the absolute value folds the sine's negative half upwards,
 * so alpha stays between 0 and 0.15 instead of dropping below zero.
 */
#include "game/level/scenery/oven_hot_fx.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/components.h"
#include "game/core/fast_math.h"

#include <cmath>

TWK_COMPONENT(OvenHotFX) { t.field("r", &OvenHotFX::r); }

void OvenHotFX::Start() {
  if (!r) r = GetComponent<eng::Renderer>();
}

void OvenHotFX::OnWillRenderObject() {
  if (eng::Renderer* rend = r.get())
    rend->material()->setColor(eng::Color(1, 0, 0, kMaxAlpha * std::abs(FastMath::Sin(float(eng::Time::time())))));
}
