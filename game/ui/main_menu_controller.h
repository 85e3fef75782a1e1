#pragma once
// The title screen's controller. So far the start-up it shares with the game manager and a
// plain start: on the first visit of the process slot A goes to the hub at once, later visits
// wait for the start button. The slots come with the title screen itself.
#include "engine/audio/clip.h"
#include "engine/core/handle.h"
#include "game/core/singleton_behavior.h"
#include "game/ui/ui_nav_manager.h"

#include <string>

class MainMenuController : public SingletonBehavior<MainMenuController> {
 public:
  eng::Handle<UINavManager> _navManager;
  std::string levelLoaderPrefab = "Level Loader";
  std::string adsManagerPrefab = "Ads Manager";

  eng::Handle<eng::Object> startButton;
  // The title's first visit of the process has started the game.
  static inline bool autoStarted = false;

  UINavManager* GetNavManager() const { return _navManager.get(); }
  // Slot A, into the hub through the loading screen; ignored while a scene loads.
  void StartGame();

  // The title's flat one-shot sounds (menu buttons). Silent until the title screen brings its sound
  // template.
  void Create2DSound(const eng::AudioClipPtr& clip, float minPitch, float maxPitch, float volume);

  void Start() override;
  void Update() override;

 private:
  bool waited_ = false;
};
