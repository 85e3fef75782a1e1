#pragma once
// Game interfaces built in code on a headless runtime with modules: the interfaces of UITest
// under a game manager whose heads-up display is shown (so input is listened to).
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/window.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_loader.h"
#include "game/core/twk_input.h"
#include "game/ui/joystick.h"
#include "support/ui_fixture.h"

#include <string>

namespace twk::test {

class GameUITest : public UITest {
 protected:
  // Runtime with modules, the facade, a game manager with its heads-up display shown, a canvas
  // and an event system.
  void StartUI() {
    Start(true);
    facade = rt->CreateObject("TWKInput")->AddComponent<TWKInput>();
    eng::Object* gmObj = rt->CreateObject("GameManager");
    gm = gmObj->AddComponent<GameManager>();
    hud = rt->CreateObject("Player UI", gmObj);
    gm->playerUI = hud;
    GameManager::instance = gm;
    canvasObj = MakeCanvas();
    events = MakeEventSystem();
    Frames(1);
  }

  static eng::PointerEventData Pointer(float x, float y, int id = 0) {
    eng::PointerEventData e;
    e.pointerId = id;
    e.position = {x, y};
    return e;
  }

  TWKInput* facade = nullptr;
  GameManager* gm = nullptr;
  eng::Object* hud = nullptr;
  eng::Object* canvasObj = nullptr;
  eng::EventSystem* events = nullptr;
};

}  // namespace twk::test
