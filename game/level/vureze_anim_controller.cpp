/*
 * Passes key counts to the animator, looked up at the start or on the first call that needs it.
 * The integer is set before the trigger, so a transition the trigger starts reads the new count.
 */
#include "game/level/vureze_anim_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

TWK_COMPONENT(VurezeAnimController) {}

const int VurezeAnimController::AnimatorParamKeyCount = eng::Animator::StringToHash("keyCount");
const int VurezeAnimController::AnimatorParamOnKeyCollected = eng::Animator::StringToHash("onKeyCollected");

void VurezeAnimController::Start() { _animator = GetComponent<eng::Animator>(); }

void VurezeAnimController::SetKeyCount(int keyCount) {
  // A key can arrive before the companion's first frame.
  if (!_animator) _animator = GetComponent<eng::Animator>();
  eng::Animator* a = _animator.get();
  if (!a) return;
  a->SetInteger(AnimatorParamKeyCount, keyCount);
  a->SetTrigger(AnimatorParamOnKeyCollected);
}
