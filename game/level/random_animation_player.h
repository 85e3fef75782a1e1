#pragma once
// Plays a random idle gesture now and then: an animator integer set to 1 for half a second
// after a random wait.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

#include <string>

namespace eng {
class Animator;
}

class RandomAnimationPlayer : public eng::Component {
 public:
  float minRandomWaitTime = 1;
  float maxRandomPlayTime = 5;
  std::string animationParameter;
  eng::Handle<eng::Animator> _anim;

  void Awake() override;
  void OnEnable() override;

 private:
  eng::Routine PlayRandomly();
  eng::RoutineHandle routine_;
};
