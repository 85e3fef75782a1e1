#include "game/ui/pause_menu_manager.h"

#include "engine/core/reflect.h"
#include "game/core/game_manager.h"

TWK_COMPONENT(PauseMenuManager) {
  t.field("mainScreen", &PauseMenuManager::mainScreen);
  t.state("isOpen", &PauseMenuManager::isOpen);
  t.state("titleScreenButton", &PauseMenuManager::titleScreenButton);
  t.method("EnablePauseMenu", &PauseMenuManager::EnablePauseMenu);
  t.method("HandleCancelButton", &PauseMenuManager::HandleCancelButton);
}

void PauseMenuManager::EnablePauseMenu(bool enable) {
  isOpen = enable;
  if (eng::Object* m = mainScreen.get()) m->SetActive(enable);
}

void PauseMenuManager::HandleCancelButton() {
  if (GameManager* gm = GameManager::instance.get(); gm && GameManager::pause) gm->Pause();
}
