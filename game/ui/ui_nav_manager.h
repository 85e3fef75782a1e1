#pragma once
// Pad navigation of one menu canvas: keeps track of the selected widget, moves a cursor graphic
// smoothly onto it (on unscaled time, so also while paused), selects widgets for the menus at
// once or after a delay, remembers the previous selection for "back" actions and sets explicit
// navigation links. Menus select widgets only through the running screen's manager
// (TWKUtils::GetNavManager). Also holds the game-wide guard against repeated button presses.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

namespace eng {
class Camera;
class Object;
class Selectable;
}  // namespace eng

class UINavManager : public eng::Component {
 public:
  eng::Handle<eng::Object> selectedObject;
  eng::Handle<eng::Object> previousSelectedObject;
  eng::Handle<eng::Object> cursor;
  eng::Vec2 targetPos{0.0f};
  eng::Vec2 lastButtonPos{0.0f};
  bool cursorVisible = false;
  // Game time of the last accepted press, for the whole process.
  static inline float lastButtonPress = 0;
  // The menu is drawn by a camera of its own (the studio, the bee shop).
  bool useCameraSpaceUI = false;
  eng::Handle<eng::Camera> uiCamera;

  // Selects the widget (none: nothing), remembering the current one as previous when asked. A
  // given widget that is not active is ignored.
  void SetSelectedObject(eng::Object* target, bool remember = true);
  // The same after `delay` seconds of game time (so not while paused).
  void SetSelectedObject(eng::Object* target, float delay);
  void UnSelect();
  void GoBackToPreviousSelection();
  // Shows or hides the cursor; a change drops the next frame of input.
  void ShowCursor(bool show);
  // The centre of the selected widget's rectangle, else the pointer position (screen space).
  eng::Vec2 GetSelectionPosition() const;
  // A world position as a screen position of the menu's camera.
  eng::Vec2 StudioToScreenPos(const eng::Vec3& world) const;

  // True when a press comes within 0.05 s of game time after the last accepted one and must be
  // ignored; otherwise the press is accepted and remembered.
  static bool PreventMultipleButtonPress();

  // Replace one direction of `from`'s navigation with `to`, keeping its mode and the others.
  static void SetUpNavigation(eng::Selectable* from, eng::Selectable* to);
  static void SetDownNavigation(eng::Selectable* from, eng::Selectable* to);
  static void SetLeftNavigation(eng::Selectable* from, eng::Selectable* to);
  static void SetRightNavigation(eng::Selectable* from, eng::Selectable* to);

  void Start() override;
  void Update() override;

 private:
  void MeasureSelection();
  eng::Routine SelectAfter(eng::Handle<eng::Object> target, float delay);
};
