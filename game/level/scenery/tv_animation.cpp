/*
 * Before each draw gives the texture a new random offset, or leaves the last one in place while
 * time is nearly stopped.
 */
#include "game/level/scenery/tv_animation.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/render/components.h"

TWK_COMPONENT(TvAnimation) { t.field("offset", &TvAnimation::offset); }

void TvAnimation::Start() { _renderer = GetComponent<eng::Renderer>(); }

void TvAnimation::OnWillRenderObject() {
  eng::Renderer* r = _renderer.get();
  if (!r || eng::Time::timeScale() <= kPausedScale) return;
  // Whole steps out of 64: a draw of 16 shifts the texture by a quarter.
  const float a = float(eng::Random::Range(0, kSteps)), b = float(eng::Random::Range(0, kSteps));
  r->material()->setMainTextureOffset(eng::Vec2(a / kSteps, b / kSteps));
}
