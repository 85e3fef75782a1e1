#pragma once
// The picture driver of the story intro: types each picture's subtitles one after another, moves
// the pictures on with their music (track "Scene " + the picture's number), and leads to the hub
// after the last one. Any input completes a subtitle that is typing, else shows the next one. A
// speedrun slot may skip the whole story.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/cinematics/intro_scene.h"

#include <string>
#include <vector>

class IntroSceneScroller;

class IntroManager : public eng::Component {
 public:
  std::vector<IntroScene> scenes;
  int _currentScene = 0;
  eng::Handle<eng::Text> textDisplay;
  eng::Handle<IntroSceneScroller> scroller;
  bool _animationRunning = false;
  float charsPerSecond = 30;
  bool _ignoreInput = false;
  eng::Handle<eng::Button> skipButton;
  eng::Handle<eng::UIImage> whiteFadeImage;

  static constexpr float kFirstSubtitleDelay = 1.5f;  // s before a picture's first subtitle
  static constexpr float kExitMusicFade = 1.5f;       // s

  void ShowNextDialogue();
  // Shows the whole subtitle at once.
  void SkipTextAnimation();
  void SkipIntro();
  eng::Routine TextAnimation(std::string text, float startDelay);
  eng::Routine FadeToWhite();

  void Start() override;
  void Update() override;

 private:
  eng::RoutineHandle typing_;
};
