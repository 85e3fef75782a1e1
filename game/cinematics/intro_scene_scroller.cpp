/*
 * Keeps the picture number and passes it to the animator at each step. ExitIntroAnimation takes
 * one more step and schedules LoadHub.
 */
#include "game/cinematics/intro_scene_scroller.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "game/core/scene_names.h"
#include "game/core/twk_utils.h"

TWK_COMPONENT(IntroSceneScroller) {
  t.state("_currentScene", &IntroSceneScroller::_currentScene);
  t.method("GoToNextScene", &IntroSceneScroller::GoToNextScene);
  t.method("LoadHub", &IntroSceneScroller::LoadHub);
}

void IntroSceneScroller::Awake() { anim = GetComponent<eng::Animator>(); }

void IntroSceneScroller::GoToNextScene() {
  ++_currentScene;
  if (eng::Animator* a = anim.get()) a->SetInteger(AnimatorParamScene, _currentScene);
}

void IntroSceneScroller::ExitIntroAnimation() {
  // After the fourth of four pictures, for example, this raises the animator's integer from 4 to
  // 5.
  GoToNextScene();
  TWKUtils::Invoke(this, [this] { LoadHub(); }, kExitToHubDelay);
}

void IntroSceneScroller::LoadHub() { eng::World().LoadScene(scenes::kHub); }
