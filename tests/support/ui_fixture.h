#pragma once
// Builds small interfaces in code on a headless runtime with modules (input, UI).
#include "engine/input/input.h"
#include "engine/render/window.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "support/fixture.h"

namespace twk::test {

class UITest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    eng::Screen::SetResolution(1280, 720, false);
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    eng::Screen::SetResolution(1280, 720, false);
  }
  eng::Object* MakeCanvas(const std::string& name = "Canvas") {
    eng::Object* o = rt->CreateObject(name);
    canvas = o->AddComponent<eng::Canvas>();
    return o;
  }
  eng::EventSystem* MakeEventSystem() {
    return rt->CreateObject("EventSystem")->AddComponent<eng::EventSystem>();
  }
  // A child rectangle at a fixed place: size w x h, pivot centre, at (x, y) from the parent's centre.
  eng::RectTransform* Rect(eng::Object* parent, const std::string& name, float x, float y, float w, float h) {
    eng::Object* o = rt->CreateObject(name, parent);
    auto* r = o->AddComponent<eng::RectTransform>();
    r->sizeDelta = {w, h};
    r->SetAnchoredPosition({x, y});
    return r;
  }
  template <class T>
  T* Widget(eng::Object* parent, const std::string& name, float x, float y, float w = 100, float h = 40) {
    eng::RectTransform* r = Rect(parent, name, x, y, w, h);
    r->object().AddComponent<eng::UIImage>();
    return r->object().AddComponent<T>();
  }
  // Down and up again in the same frame.
  void Press(const std::string& action) {
    QueueButton(action, true);
    QueueButton(action, false);
  }
  eng::Object* Selected() {
    auto* es = eng::EventSystem::current();
    return es ? es->currentSelectedGameObject() : nullptr;
  }

  eng::Canvas* canvas = nullptr;
};

}  // namespace twk::test
