#include "engine/anim/animation_module.h"

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <algorithm>

namespace eng {

TWK_MODULE(AnimationModule);

void AnimationModule::Add(AnimatedComponent& c) {
  for (auto& h : active_)
    if (h.get() == &c) return;
  active_.emplace_back(&c);
}

void AnimationModule::Remove(AnimatedComponent& c) {
  std::erase_if(active_, [&](const Handle<AnimatedComponent>& h) { return !h || h.get() == &c; });
}

void AnimationModule::AfterUpdate() {
  const float dt = Time::deltaTime();
  const float udt = Time::unscaledDeltaTime();
  // A copy: events may enable, disable or destroy animated components.
  std::vector<Handle<AnimatedComponent>> list = active_;
  for (auto& h : list) {
    AnimatedComponent* c = h.get();
    if (!c || !c->isActiveAndEnabled() || c->object().destroying()) continue;
    c->Evaluate(c->unscaledTime ? udt : dt);
  }
  std::erase_if(active_, [](const Handle<AnimatedComponent>& h) { return !h; });
}

void AnimationModule::SceneUnloading() {
  // Clips and controllers of the old scene are not kept beyond it.
  library_ = AnimLibrary();
}

}  // namespace eng
