#pragma once
// Stateless helpers shared by every subsystem.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <functional>
#include <string>
#include <string_view>

class UINavManager;

class TWKUtils {
 public:
  // Stops the routine on the behaviour when both are given.
  static void TryStopRoutine(eng::Component* behaviour, const eng::RoutineHandle& routine);

  // Looks the name up among the active objects and deactivates (activates) it when found.
  static void TryDisableGameobject(std::string_view name);
  static void TryEnableGameobject(std::string_view name);

  // The navigation manager of the running screen: the game manager's, else the title
  // screen's, else none.
  static UINavManager* GetNavManager();

  // Reciprocal of the mean of the screen's ratios to a 1280 x 720 reference.
  static float GetCanvasScaleFactor();
  static float GetCanvasScaleFactor(float screenWidth, float screenHeight);

  // (De)activates every direct child; grandchildren keep their own state.
  static void SetAllChildrenEnabled(eng::Object* parent, bool enable);
  static void SetAllChildrenEnabled(eng::Transform* parent, bool enable);

  // Runs the action once after `delay` game seconds, as a routine of the caller: it is lost
  // when the caller's object goes first, and waits while the game is paused.
  static eng::RoutineHandle Invoke(eng::Component* caller, std::function<void()> action, float delay);

  // "[{name} at {game time}]: {text}".
  static void Debug(const eng::Component* behaviour, std::string_view text);
  static void Debug(const eng::Object* object, std::string_view text);

 private:
  static eng::Routine WaitForInvoke(std::function<void()> action, float delay);
};
