/*
 * Sets time and speed on the object's clip player, then plays it; an object without one is left
 * alone.
 */
#include "game/level/animation_offset.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

TWK_COMPONENT(AnimationOffset) {
  t.field("startTime", &AnimationOffset::startTime);
  t.field("speed", &AnimationOffset::speed);
}

void AnimationOffset::Start() {
  auto* clip = GetComponent<eng::ClipPlayer>();
  if (!clip) return;
  clip->setTime(startTime);
  clip->setSpeed(speed);
  clip->Play();
}
