/*
 * Loops for as long as the bear lives: wait a random time, draw an idle animation, hold it for a
 * second, return to rest.
 */
#include "game/ui/save_select_bear_animation.h"

#include "engine/core/reflect.h"
#include "engine/math/random.h"

TWK_COMPONENT(SaveSelectBearAnimation) { t.state("anim", &SaveSelectBearAnimation::anim); }

void SaveSelectBearAnimation::Start() {
  anim = GetComponent<eng::Animator>();
  StartRoutine(IdleLoop());
}

eng::Routine SaveSelectBearAnimation::IdleLoop() {
  while (true) {
    // Whole tenths of a second from 2.0 to 11.9.
    co_await eng::WaitSeconds(eng::Random::Range(20, 120) / 10.0);
    // Draws 0, 1 or 2; a 0 leaves the bear at rest for this round.
    if (eng::Animator* a = anim.get()) a->SetInteger("idle_anim", eng::Random::Range(0, 3));
    co_await eng::WaitSeconds(1);
    if (eng::Animator* a = anim.get()) a->SetInteger("idle_anim", 0);
  }
}
