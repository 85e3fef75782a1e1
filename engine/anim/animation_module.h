#pragma once
// The animation module: advances every enabled Animator and ClipPlayer in the AfterUpdate hook,
// after the components' Update and the routines and before LateUpdate, so that after-frame
// writes to animated transforms stick.
#include "engine/anim/clip.h"
#include "engine/core/handle.h"
#include "engine/core/module.h"

#include <vector>

namespace eng {

class AnimatedComponent;

class AnimationModule : public Module {
 public:
  explicit AnimationModule(Runtime&) {}
  const char* name() const override { return "animation"; }
  void AfterUpdate() override;
  void SceneUnloading() override;

  AnimLibrary& library() { return library_; }
  void Add(AnimatedComponent& c);
  void Remove(AnimatedComponent& c);

 private:
  AnimLibrary library_;
  std::vector<Handle<AnimatedComponent>> active_;  // in the order they were enabled
};

}  // namespace eng
