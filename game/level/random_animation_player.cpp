/*
 * Loops for as long as the component is enabled: wait a random time, raise the animator integer to
 * 1, lower it to 0 half a second later. OnEnable owns the loop through routine_ and restarts it.
 */
#include "game/level/random_animation_player.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/math/random.h"

#include <cmath>

TWK_COMPONENT(RandomAnimationPlayer) {
  t.field("minRandomWaitTime", &RandomAnimationPlayer::minRandomWaitTime);
  t.field("maxRandomPlayTime", &RandomAnimationPlayer::maxRandomPlayTime);
  t.field("animationParameter", &RandomAnimationPlayer::animationParameter);
}

void RandomAnimationPlayer::Awake() { _anim = GetComponent<eng::Animator>(); }

void RandomAnimationPlayer::OnEnable() {
  // A routine of an earlier enabling may still be waiting: one gesture loop at a time.
  StopRoutine(routine_);
  routine_ = StartRoutine(PlayRandomly());
}

eng::Routine RandomAnimationPlayer::PlayRandomly() {
  while (enabled()) {
    // The default limits draw from 10 to 50 and divide by 10, giving a wait of 1 to 5 s.
    const float wait = eng::Random::Range(minRandomWaitTime * 10.0f, maxRandomPlayTime * 10.0f) / 10.0f;
    co_await eng::WaitSeconds(wait);
    // The component may have been disabled during the wait; no gesture starts then.
    if (!enabled()) break;
    if (eng::Animator* a = _anim.get()) a->SetInteger(animationParameter, 1);
    co_await eng::WaitSeconds(0.5);
    if (eng::Animator* a = _anim.get()) a->SetInteger(animationParameter, 0);
  }
}
