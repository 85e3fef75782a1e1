#pragma once
// Game interfaces built in code on a headless runtime with modules: a canvas, rectangles, an
// event system, and a game manager whose heads-up display is shown (so input is listened to).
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
#include "support/fixture.h"

#include <string>

namespace twk::test {

class GameUITest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    eng::Screen::SetResolution(1280, 720, false);
    GameManager::pause = false;
    GameManager::instance.reset();
    LevelLoader::isLoading = false;
    CinematicManager::instance.reset();
    Joystick::movingStick = false;
    TWKInput::skipFrame = false;
    TWKInput::rawMoveInput = TWKInput::_moveInput = eng::Vec2(0.0f);
    TWKInput::centerCamera = false;
    TWKInput::ReleaseTouchCameraDrag();
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    eng::Screen::SetResolution(1280, 720, false);
  }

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
    canvasObj = rt->CreateObject("Canvas");
    canvasObj->AddComponent<eng::Canvas>();
    events = rt->CreateObject("EventSystem")->AddComponent<eng::EventSystem>();
    Frames(1);
  }

  // A rectangle of size w x h centred at (x, y) from its parent's centre.
  eng::RectTransform* Rect(eng::Object* parent, const std::string& name, float x, float y, float w, float h) {
    eng::Object* o = rt->CreateObject(name, parent);
    auto* r = o->AddComponent<eng::RectTransform>();
    r->sizeDelta = {w, h};
    r->SetAnchoredPosition({x, y});
    return r;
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
