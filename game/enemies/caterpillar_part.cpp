/*
 * Turns a stomp or the bear's contact into one call to the parent's Damage plus a squash of this
 * segment. The caterpillar in turn drives the feet animator through the setters, which do nothing
 * when no animator is assigned.
 */
#include "game/enemies/caterpillar_part.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/enemies/caterpillar_ai.h"

#include <cmath>

TWK_COMPONENT(CaterpillarPart) {
  t.field("feetAnimator", &CaterpillarPart::feetAnimator);
  t.method("OnPlayerStomp", &CaterpillarPart::OnPlayerStomp);
}

namespace {
const int kOdd = eng::Animator::StringToHash("odd");
const int kGrounded = eng::Animator::StringToHash("grounded");
}  // namespace

void CaterpillarPart::Start() {
  eng::Object* parent = object().parent();
  _caterpillarAI = parent ? parent->GetComponent<CaterpillarAI>() : nullptr;
  // Without a caterpillar on the parent the component removes itself.
  if (!_caterpillarAI) eng::Destroy(this);
}

void CaterpillarPart::OnPlayerStomp() { Hit(); }
void CaterpillarPart::OnPlayerCollision() { Hit(); }

void CaterpillarPart::Hit() {
  if (CaterpillarAI* c = _caterpillarAI.get()) c->Damage();
  // Plays even when Damage ignores the hit during its cooldown.
  StartRoutine(Squash());
}

void CaterpillarPart::SetOddAnimation(bool odd) {
  if (feetAnimator) feetAnimator->SetBool(kOdd, odd);
}
void CaterpillarPart::SetGroundedAnimation(bool grounded) {
  if (feetAnimator) feetAnimator->SetBool(kGrounded, grounded);
}
void CaterpillarPart::SetAnimationSpeed(float speed) {
  if (feetAnimator) feetAnimator->speed = speed;
}

eng::Routine CaterpillarPart::Squash() {
  constexpr float kPi = 3.14159265f;
  float t = 0;
  while (t < 1) {
    t += eng::Time::deltaTime();
    const float w = 1 + std::sin(kPi * t);
    // Over one second the segment flattens and recovers: at t = 0.5 it is 2 wide and 0.2 high, and
    // at 0 and 1 both are 1.
    transform().setLocalScale(eng::Vec3(w, 0.6f + 0.4f * std::cos(2 * kPi * t), w));
    co_await eng::NextFrame();
  }
  // The last step can run past t = 1, so the exact scale is set here.
  transform().setLocalScale(eng::Vec3(1.0f));
}
