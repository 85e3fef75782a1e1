#include "game/core/level_loader.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/core/coins_manager.h"
#include "game/core/game_manager.h"
#include "game/core/language_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_utils.h"
#include "game/ui/ui_nav_manager.h"

#include <algorithm>

TWK_COMPONENT(LevelLoader) {
  t.field("tipCount", &LevelLoader::tipCount);
  t.field("blocker", &LevelLoader::blocker);
  t.state("targetLevel", &LevelLoader::targetLevel);
  t.state("tipKey", &LevelLoader::tipKey);
  t.method("ChangeLevel", &LevelLoader::ChangeLevel);
  t.method("DisableRendering", &LevelLoader::DisableRendering);
  t.routine("FadeOut", &LevelLoader::FadeOut);
  t.routine("FadeIn", &LevelLoader::FadeIn);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("LevelLoader", "isInit", &LevelLoader::isInit);
  eng::RegisterStatic("LevelLoader", "isLoading", &LevelLoader::isLoading);
  eng::RegisterStaticReset("LevelLoader", "instance", &LevelLoader::instance);
  return true;
}();

void LevelLoader::Awake() {
  // The listener lives as long as the object; it acts only while the screen is enabled.
  eng::World().OnSceneLoaded(this, [this](const std::string&) {
    if (isActiveAndEnabled()) OnSceneLoaded();
  });
}

void LevelLoader::Start() {
  if (!isInit || instance.get() != this) OnSceneLoaded();
}

void LevelLoader::SetUp() {
  isInit = true;
  instance = this;
  eng::World().DontDestroyOnLoad(object().root());
  anim = GetComponent<eng::Animator>();
  if (eng::Transform* tip = transform().Find(paths::kLoaderTip)) textDisplay = &tip->object();
}

void LevelLoader::OnSceneLoaded() {
  ++sceneLoads_;
  if (!isInit || instance.get() != this) SetUp();
  // The title screen raises the volume itself and needs no fade-in.
  if (eng::World().sceneIndex() == 0) {
    DisableRendering();
    return;
  }
  // The process's first scene (started by name) came under no cover: there is nothing to fade.
  if (!changing_) {
    SetMasterVolume(1);
    GameManager::canPause = true;
    DisableRendering();
    return;
  }
  TWKUtils::TryStopRoutine(this, fadeIn_);
  fadeIn_ = StartRoutine(FadeIn());
}

void LevelLoader::LoadLevel(const std::string& name) {
  LevelLoader* loader = instance.get();
  if (!loader) {
    // No screen (a scene run on its own): change at once.
    eng::World().LoadScene(name);
    return;
  }
  loader->StartLoad(name);
}

void LevelLoader::StartLoad(const std::string& name) {
  changing_ = true;
  object().SetActive(true);
  targetLevel = name;
  tipKey = "loading_" + std::to_string(eng::Random::Range(1, std::max(1, tipCount) + 1));
  if (eng::Object* tip = textDisplay.get())
    if (auto* label = tip->GetComponent<eng::Text>()) label->SetText(LanguageManager::GetText(tipKey));
  // A fade-in still running would hide the screen, and end this change with it.
  TWKUtils::TryStopRoutine(this, fadeIn_);
  fadeIn_.reset();
  // A second change retargets the first: one fade-out, one load.
  TWKUtils::TryStopRoutine(this, fadeOut_);
  fadeOut_ = StartRoutine(FadeOut());
  if (CoinsManager* coins = CoinsManager::Instance()) coins->SaveCoins();
}

eng::Routine LevelLoader::FadeOut() {
  isLoading = true;
  if (eng::Animator* a = anim.get()) a->SetBool("toggle", true);
  if (eng::Object* b = blocker.get()) b->SetActive(true);
  if (UINavManager* nav = TWKUtils::GetNavManager()) nav->UnSelect();
  GameManager::canPause = false;

  co_await eng::WaitSeconds(0.5);
  float t = 1;
  do {
    t -= eng::Time::deltaTime();
    SetMasterVolume(std::clamp(t, 0.0f, 1.0f));
    co_await eng::EndOfFrame();
  } while (t >= 0);

  if (GameManager* gm = GameManager::instance.get()) gm->MoveToNormalMix(0);
  const int loads = sceneLoads_;
  ChangeLevel();
  // A scene that is missing or broken is not loaded (the engine logs why): give the running
  // scene its screen back instead of covering it for good.
  co_await eng::NextFrame();
  if (sceneLoads_ == loads) {
    eng::log::Error("loading screen: scene '{}' could not be loaded; staying in '{}'", targetLevel,
                    eng::World().sceneName());
    TWKUtils::TryStopRoutine(this, fadeIn_);
    fadeIn_ = StartRoutine(FadeIn());
  }
}

eng::Routine LevelLoader::FadeIn() {
  eng::Time::setTimeScale(1);
  SetMasterVolume(1);
  GameManager::canPause = false;
  // Until the cover is gone nothing is played under it.
  isLoading = true;
  if (eng::Object* b = blocker.get()) b->SetActive(true);
  if (eng::Animator* a = anim.get()) {
    if (a->currentStateName() != kShownState && a->HasState(kShownState)) a->Play(kShownState);
    a->SetBool("toggle", false);
  }

  co_await eng::WaitSeconds(1);
  if (eng::Object* b = blocker.get()) b->SetActive(false);
  isLoading = false;

  co_await eng::WaitSeconds(0.5);
  GameManager::canPause = true;
  DisableRendering();
}

void LevelLoader::ChangeLevel() { eng::World().LoadScene(targetLevel); }

void LevelLoader::DisableRendering() {
  isLoading = false;
  changing_ = false;
  object().SetActive(false);
}

void LevelLoader::SetMasterVolume(float v) { eng::Audio::setMasterVolume(v); }
