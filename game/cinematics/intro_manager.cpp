/*
 * Types the subtitles and moves the pictures on. ShowNextDialogue draws a line from the current
 * IntroScene, or steps to the next picture and its music once that scene is used up. Update sends
 * input to SkipTextAnimation while _animationRunning is set and to ShowNextDialogue otherwise;
 * _ignoreInput blocks both during a first subtitle's delay, after the last picture and after a
 * skip. typing_ holds the current typewriter routine, so that it can be stopped without touching
 * the white fade.
 */
#include "game/cinematics/intro_manager.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/cinematics/intro_scene_scroller.h"
#include "game/core/fast_math.h"
#include "game/core/language_manager.h"
#include "game/core/music_manager.h"
#include "game/core/save_manager.h"
#include "game/core/twk_input.h"

#include <algorithm>
#include <cmath>
#include <limits>

TWK_COMPONENT(IntroManager) {
  t.field("scenes", &IntroManager::scenes);
  t.field("textDisplay", &IntroManager::textDisplay);
  t.field("scroller", &IntroManager::scroller);
  t.field("charsPerSecond", &IntroManager::charsPerSecond);
  t.field("skipButton", &IntroManager::skipButton);
  t.field("whiteFadeImage", &IntroManager::whiteFadeImage);
  t.state("_currentScene", &IntroManager::_currentScene);
  t.state("_animationRunning", &IntroManager::_animationRunning);
  t.state("_ignoreInput", &IntroManager::_ignoreInput);
  t.method("SkipIntro", &IntroManager::SkipIntro);
  t.method("ShowNextDialogue", &IntroManager::ShowNextDialogue);
  t.method("SkipTextAnimation", &IntroManager::SkipTextAnimation);
}

namespace {
std::string Track(int picture) { return "Scene " + std::to_string(picture); }
}  // namespace

void IntroManager::Start() {
  if (!LanguageManager::IsInit()) LanguageManager::Init();
  if (!FastMath::isInit) FastMath::Init();
  if (MusicManager* music = MusicManager::Instance()) music->FadeIn(Track(1));
  ShowNextDialogue();
  if (eng::Button* skip = skipButton.get()) skip->object().SetActive(SaveManager::speedrunSave);
}

void IntroManager::Update() {
  if (_ignoreInput || !TWKInput::AnyInput()) return;
  if (_animationRunning)
    SkipTextAnimation();
  else
    ShowNextDialogue();
}

void IntroManager::ShowNextDialogue() {
  if (scenes.empty()) return;
  // With three subtitles, three calls hand them out and the fourth finds the scene finished and
  // moves on.
  if (scenes[static_cast<std::size_t>(_currentScene)].IsSceneFinished()) {
    ++_currentScene;
    MusicManager* music = MusicManager::Instance();
    IntroSceneScroller* pictures = scroller.get();
    if (_currentScene >= static_cast<int>(scenes.size())) {
      // Steps back to the last valid index; with four scenes, 4 becomes 3 again. Input stays
      // ignored from here on.
      _currentScene = static_cast<int>(scenes.size()) - 1;
      _ignoreInput = true;
      if (music) {
        music->SetFadeDuration(kExitMusicFade);
        music->FadeOut(Track(static_cast<int>(scenes.size())));
      }
      if (pictures) pictures->ExitIntroAnimation();
      if (eng::Text* label = textDisplay.get()) label->SetText("");
      return;
    }
    if (pictures) pictures->GoToNextScene();
    if (music) {
      // Tracks count from 1 and scenes from 0, so after the increment _currentScene is the old
      // picture's track number: going from scene 0 to 1 fades "Scene 2" in and "Scene 1" out.
      music->FadeInWithOffset(Track(_currentScene + 1), Track(_currentScene));
      music->FadeOut(Track(_currentScene));
    }
  }
  IntroScene& picture = scenes[static_cast<std::size_t>(_currentScene)];
  // A picture without subtitles types nothing, and the next input moves past it.
  if (auto text = picture.NextSubtitle()) {
    if (typing_) StopRoutine(typing_);
    // NextSubtitle has already advanced the counter, so IsFirstSubtitle is true for the line just
    // drawn.
    typing_ = StartRoutine(TextAnimation(*text, picture.IsFirstSubtitle() ? kFirstSubtitleDelay : 0.0f));
  }
}

// The text is taken by value because the routine outlives the call that started it.
eng::Routine IntroManager::TextAnimation(std::string text, float startDelay) {
  eng::Text* label = textDisplay.get();
  if (startDelay > std::numeric_limits<float>::epsilon()) {
    _ignoreInput = true;
    if (label) label->SetText("");
    co_await eng::WaitSeconds(startDelay);
    _ignoreInput = false;
  }
  _animationRunning = true;
  int length = 0;
  if ((label = textDisplay.get())) {
    label->SetText(text);
    // The full text is made visible just to count its characters, then hidden again before typing
    // starts.
    label->maxVisibleCharacters = -1;
    length = label->visibleCharacterCount();
    label->maxVisibleCharacters = 0;
  }
  double shown = 0;
  while (shown < length) {
    co_await eng::NextFrame();
    shown += charsPerSecond * eng::Time::deltaTime();
    // Rounding up shows the first character at once: at 30 a second and 60 frames a second, the
    // frames show 1, 1, 2, 2 and so on.
    if ((label = textDisplay.get()))
      label->maxVisibleCharacters = std::min(static_cast<int>(std::ceil(shown)), length);
  }
  if ((label = textDisplay.get())) {
    label->maxVisibleCharacters = -1;
    label->ForceMeshUpdate();
  }
  _animationRunning = false;
}

void IntroManager::SkipTextAnimation() {
  // Only the typewriter: the skip's white fade must go on.
  if (typing_) StopRoutine(typing_);
  if (eng::Text* label = textDisplay.get()) label->maxVisibleCharacters = -1;
  _animationRunning = false;
  TWKInput::SkipFrame();
}

void IntroManager::SkipIntro() {
  // Stopping the typewriter must come before _ignoreInput is set: a routine still in its start
  // delay would clear the flag again on resuming.
  SkipTextAnimation();
  // Nothing may start a subtitle during the fade.
  _ignoreInput = true;
  if (eng::Text* label = textDisplay.get()) label->SetText("");
  if (eng::Button* skip = skipButton.get()) skip->object().SetActive(false);
  StartRoutine(FadeToWhite());
}

eng::Routine IntroManager::FadeToWhite() {
  eng::UIImage* image = whiteFadeImage.get();
  if (image) {
    image->object().SetActive(true);
    image->color.a = 0;
  }
  // Reaches white in half a second; without an image the loop ends at once and the exit follows on
  // the next frame.
  while ((image = whiteFadeImage.get()) && image->color.a < 1) {
    co_await eng::NextFrame();
    if ((image = whiteFadeImage.get())) image->color.a = std::min(1.0f, image->color.a + 2 * eng::Time::deltaTime());
  }
  co_await eng::NextFrame();
  if (IntroSceneScroller* pictures = scroller.get()) pictures->ExitIntroAnimation();
}
