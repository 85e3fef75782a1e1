#pragma once
// Pad navigation of one menu canvas. Only the type exists so far; its behaviour comes with the
// menu widgets.
#include "engine/core/component.h"
#include "engine/core/object.h"

class UINavManager : public eng::Component {
 public:
  // Selection and cursor calls of the menus; they do nothing until the navigation exists.
  void SetSelectedObject(eng::Object* /*target*/, bool /*remember*/ = true) {}
  void SetSelectedObject(eng::Object* /*target*/, float /*delay*/) {}
  void UnSelect() {}
  void GoBackToPreviousSelection() {}
  void ShowCursor(bool /*show*/) {}
};
