#pragma once
// A title-screen slot bear: now and then, at a random moment, it plays one of its idle
// animations, so the three bears never move in step.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

class SaveSelectBearAnimation : public eng::Component {
 public:
  eng::Handle<eng::Animator> anim;

  void Start() override;
  eng::Routine IdleLoop();
};
