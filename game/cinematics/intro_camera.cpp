/*
 * Builds the caption shots of all scenes at the start, then runs one cycle per scene: fade to
 * black, switch the camera clip, fade back in, queue the captions. Update advances currentScene
 * and starts the next Transition, which reads that index for both the clip and the captions.
 * LoadHub ends the intro, after the last scene or on a skip.
 */
#include "game/cinematics/intro_camera.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/language_manager.h"
#include "game/core/level_loader.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"

#include <string>

TWK_COMPONENT(IntroCamera) {
  t.field("textPerScene", &IntroCamera::textPerScene);
  t.field("sceneCount", &IntroCamera::sceneCount);
  t.field("anim", &IntroCamera::anim);
  t.field("transition", &IntroCamera::transition);
  t.state("currentScene", &IntroCamera::currentScene);
  t.state("canSkip", &IntroCamera::canSkip);
  t.method("LoadHub", &IntroCamera::LoadHub);
  t.method("ShowSkipIntro", &IntroCamera::ShowSkipIntro);
  t.routine("Transition", &IntroCamera::Transition);
}

void IntroCamera::Start() {
  if (!LanguageManager::IsInit()) LanguageManager::Init();
  if (!anim) anim = GetComponent<eng::ClipPlayer>();
  cinematics.assign(sceneCount, {});
  // Caption keys are numbered from 1 across all scenes: with three per scene, scene 2 and j = 1
  // give "intro_8".
  for (int i = 0; i < sceneCount; ++i)
    for (int j = 0; j < textPerScene; ++j)
      cinematics[static_cast<std::size_t>(i)].push_back(Cinematic(
          "intro_" + std::to_string(i * textPerScene + j + 1), eng::Vec3(0.0f), eng::Vec3(0.0f), CameraMode::Wait, 0,
          "", 100, 0));
  StartRoutine("Transition");
  Invoke("ShowSkipIntro", kSkipOfferDelay);
}

void IntroCamera::Update() {
  const eng::ClipPlayer* clip = anim.get();
  const CinematicManager* cm = CinematicManager::instance.get();
  // A missing clip player or cinematic manager counts as idle, so the intro can still be clicked
  // through.
  if ((!clip || !clip->isPlaying()) && !(cm && cm->isRunning) && TWKInput::AnyButton()) {
    if (currentScene + 1 < sceneCount) {
      ++currentScene;
      StartRoutine("Transition");
    } else {
      LoadHub();
    }
  }
  if (canSkip && TWKInput::pause) LoadHub();
}

eng::Routine IntroCamera::Transition() {
  eng::UIImage* image = transition.get();
  // An image that already has some alpha starts at full black, so the first loop then lasts a
  // single frame instead of about a second.
  float s = image && image->color.a > 0 ? 1.0f : 0.0f;
  if (CinematicManager* cm = CinematicManager::instance.get())
    cm->StartCinematic(Cinematic("", eng::Vec3(0.0f), eng::Vec3(0.0f), CameraMode::Wait, kHoldShot, "", 100, 0));
  if (image) image->object().SetActive(true);
  while (s <= 1) {
    s += eng::Time::deltaTime();
    // The handle is read again after each suspension, since the image may be gone by then.
    if ((image = transition.get())) image->color = eng::Color(0, 0, 0, std::min(s, 1.0f));
    co_await eng::NextFrame();
  }
  // The loop leaves s slightly above 1; the reset makes the fade back start exactly at black. The
  // clip is switched here, while the picture is covered.
  s = 1;
  if (eng::ClipPlayer* clip = anim.get()) {
    clip->Stop();
    clip->Play("intro_cam_" + std::to_string(currentScene));
  }
  while (s >= 0) {
    s -= eng::Time::deltaTime();
    if ((image = transition.get())) image->color = eng::Color(0, 0, 0, std::max(s, 0.0f));
    co_await eng::NextFrame();
  }
  if (CinematicManager* cm = CinematicManager::instance.get())
    cm->StartCinematicQueue(cinematics[static_cast<std::size_t>(currentScene)]);
}

void IntroCamera::ShowSkipIntro() {
  canSkip = true;
  // The scene root "Canvas", not the game manager's own canvas.
  if (eng::Object* canvas = eng::World().FindPath("Canvas"))
    if (eng::Object* skip = canvas->Find("Skip")) skip->SetActive(true);
}

void IntroCamera::LoadHub() {
  // A second press during a running load does nothing.
  if (LevelLoader::isLoading) return;
  SaveManager::GetCurrentSave().tutorial = true;
  if (LevelLoader::instance)
    LevelLoader::LoadLevel(scenes::kHub);
  else
    eng::World().LoadScene(scenes::kHub);
}
