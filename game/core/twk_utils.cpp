/*
 * Small static helpers for routines, object activation, screen scale and logging. Most accept
 * missing arguments and do nothing, so callers need no checks of their own. Invoke hands its
 * action to WaitForInvoke, which runs as a routine of the caller, and both Debug overloads end in
 * the one that takes an object.
 */
#include "game/core/twk_utils.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/window.h"
#include "game/core/game_manager.h"
#include "game/ui/main_menu_controller.h"

void TWKUtils::TryStopRoutine(eng::Component* behaviour, const eng::RoutineHandle& routine) {
  if (behaviour && routine) behaviour->StopRoutine(routine);
}

void TWKUtils::TryDisableGameobject(std::string_view name) {
  // The world is asked only when a runtime exists, so calls outside one do nothing.
  if (!eng::Runtime::Exists()) return;
  if (eng::Object* o = eng::World().Find(name)) o->SetActive(false);
}

void TWKUtils::TryEnableGameobject(std::string_view name) {
  if (!eng::Runtime::Exists()) return;
  if (eng::Object* o = eng::World().Find(name)) o->SetActive(true);
}

UINavManager* TWKUtils::GetNavManager() {
  // When a game manager exists its answer is final, even if null; the menu is not tried.
  if (GameManager::instance) return GameManager::GetNavManager();
  if (MainMenuController* menu = MainMenuController::Instance()) return menu->GetNavManager();
  return nullptr;
}

float TWKUtils::GetCanvasScaleFactor() {
  return GetCanvasScaleFactor(static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height()));
}

float TWKUtils::GetCanvasScaleFactor(float screenWidth, float screenHeight) {
  // At 1920 x 1080 both ratios are 1.5, giving 0.667; 2560 x 720 has 1 and 2, the same mean and
  // result. The sizes must not both be zero.
  return 1.0f / ((screenHeight / 720.0f + screenWidth / 1280.0f) * 0.5f);
}

void TWKUtils::SetAllChildrenEnabled(eng::Object* parent, bool enable) {
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) parent->child(i)->SetActive(enable);
}

void TWKUtils::SetAllChildrenEnabled(eng::Transform* parent, bool enable) {
  if (parent) SetAllChildrenEnabled(&parent->object(), enable);
}

eng::RoutineHandle TWKUtils::Invoke(eng::Component* caller, std::function<void()> action, float delay) {
  // An empty action is refused here because WaitForInvoke calls it unchecked; the caller gets an
  // empty handle.
  if (!caller || !action) return {};
  return caller->StartRoutine(WaitForInvoke(std::move(action), delay));
}

// The action is taken by value so that the suspended routine keeps its own copy after Invoke has
// returned.
eng::Routine TWKUtils::WaitForInvoke(std::function<void()> action, float delay) {
  co_await eng::WaitSeconds(delay);
  action();
}

namespace {
// Falls back to 0 so that Debug can log without a runtime.
double GameTime() { return eng::Runtime::Exists() ? eng::Time::time() : 0.0; }
}  // namespace

void TWKUtils::Debug(const eng::Component* behaviour, std::string_view text) {
  Debug(behaviour ? &behaviour->object() : nullptr, text);
}

void TWKUtils::Debug(const eng::Object* object, std::string_view text) {
  eng::log::Info("[{} at {}]: {}", object ? object->name() : std::string("null"), GameTime(), text);
}
