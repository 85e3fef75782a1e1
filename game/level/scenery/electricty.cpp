/*
 * Sets the line's points once at start; dividing the whole-number draw by 10 puts each x on a
 * tenth, within 2 units of the centre.
 */
#include "game/level/scenery/electricty.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/math/random.h"
#include "engine/render/line_renderer.h"

TWK_COMPONENT(Electricty) {}

void Electricty::Start() {
  auto* line = GetComponent<eng::LineRenderer>();
  if (!line) return;
  line->setPositionCount(kPoints);
  for (int i = 0; i < kPoints; ++i)
    line->SetPosition(i, eng::Vec3(float(eng::Random::Range(-20, 20)) / 10, 0, kStep * float(i)));
}
