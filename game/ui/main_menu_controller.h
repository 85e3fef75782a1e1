#pragma once
// The title screen's controller. So far only what other code reads: its navigation manager.
#include "engine/core/handle.h"
#include "game/core/singleton_behavior.h"
#include "game/ui/ui_nav_manager.h"

class MainMenuController : public SingletonBehavior<MainMenuController> {
 public:
  eng::Handle<UINavManager> _navManager;

  UINavManager* GetNavManager() const { return _navManager.get(); }
};
