#include "game/level/vureze_anim_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

TWK_COMPONENT(VurezeAnimController) {}

void VurezeAnimController::Start() { _anim = GetComponent<eng::Animator>(); }

void VurezeAnimController::SetKeyCount(int keyCount) {
  // A key can arrive before the companion's first frame.
  if (!_anim) _anim = GetComponent<eng::Animator>();
  eng::Animator* a = _anim.get();
  if (!a) return;
  a->SetInteger("keyCount", keyCount);
  a->SetTrigger("onKeyCollected");
}
