#pragma once
// Moves the story intro's picture animation on, one picture at a time, through its animator's
// integer "scene" (1 for the first picture), and loads the hub once the exit animation has
// played: the intro is the one scene change that skips the loading screen.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

class IntroSceneScroller : public eng::Component {
 public:
  eng::Handle<eng::Animator> anim;
  int _currentScene = 1;
  static inline const int AnimatorParamScene = eng::Animator::StringToHash("scene");
  static constexpr float kExitToHubDelay = 1;  // s after the exit animation starts

  void GoToNextScene();
  // The exit animation, then the hub a second later.
  void ExitIntroAnimation();
  void LoadHub();

  void Awake() override;
};
