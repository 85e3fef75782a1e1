/*
 * Sets the flag before moving the trunk, so later stomps return early and it sinks just once.
 */
#include "game/level/cut_trunk.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"

TWK_COMPONENT(CutTrunk) { t.state("isStomped", &CutTrunk::isStomped); }

void CutTrunk::OnPlayerStomp() {
  if (isStomped) return;
  isStomped = true;
  transform().Translate(eng::Vec3(0, -1, 0), true);
}
