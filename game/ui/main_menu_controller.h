#pragma once
// The title screen's controller. So far the start-up it shares with the game manager and a
// plain start: once the loading screen exists, slot A goes to the hub. The slots come with the
// title screen itself.
#include "engine/core/handle.h"
#include "game/core/singleton_behavior.h"
#include "game/ui/ui_nav_manager.h"

#include <string>

class MainMenuController : public SingletonBehavior<MainMenuController> {
 public:
  eng::Handle<UINavManager> _navManager;
  std::string levelLoaderPrefab = "Level Loader";
  std::string adsManagerPrefab = "Ads Manager";

  UINavManager* GetNavManager() const { return _navManager.get(); }

  void Start() override;
  void Update() override;

 private:
  bool started_ = false;
};
