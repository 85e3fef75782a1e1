/*
 * Both handlers go through Play, which uses the game manager to make the sound, or the main menu
 * when there is no game manager. With neither present the button stays silent.
 */
#include "game/ui/button_fx.h"

#include "engine/core/reflect.h"
#include "game/core/game_manager.h"
#include "game/ui/main_menu_controller.h"

void ButtonFX::OnSelect(eng::BaseEventData&) { Play(100, 110); }

void ButtonFX::OnPointerClick(eng::PointerEventData&) { Play(70, 80); }

void ButtonFX::Play(float minPitch, float maxPitch) const {
  constexpr float kVolume = 0.5f;
  if (GameManager* gm = GameManager::instance.get()) {
    gm->Create2DSound(sound, minPitch, maxPitch, kVolume);
  } else if (MainMenuController* menu = MainMenuController::Instance()) {
    menu->Create2DSound(sound, minPitch, maxPitch, kVolume);
  }
}

TWK_COMPONENT(ButtonFX) { t.field("sound", &ButtonFX::sound); }
