#pragma once
// The control-remapping screen: one row per binding of every action; submitting a row waits for
// the next key, pad button, pad stick direction or mouse button and binds it there. Closing keeps
// the changes (stored as the user's overrides in the preferences).
//
// Place it on an object under a screen-space canvas; it builds its panel below that object the
// first time it opens. Cancel while open (and not waiting for a control) closes it; onClose tells
// its owner, however it was closed.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

#include <string>
#include <vector>

namespace eng {

class Bindings;
class Button;
class InputSystem;
class Text;
class ScrollRect;
class RectTransform;

class ControlMapper : public Component {
 public:
  float rowHeight = 44;
  float fontSize = 24;
  Event onClose;  // raised once the screen has closed (changes stored)

  void Update() override;
  void OnDisable() override;

  // The input system whose bindings the screen edits; until one is handed over, the running one.
  void SetInputSystem(InputSystem* system) { system_ = system; }
  InputSystem* inputSystem() const;

  void Open();
  // Stores the changes and hides the screen.
  void Close();
  bool isOpen() const { return open_; }

  // Waits for the next control for one binding (part 0 the control, -1 / +1 a pair's halves).
  bool BeginRebind(const std::string& action, int index, int part);
  void CancelRebind();
  bool listening() const { return listening_; }

  struct Row {
    std::string action;
    int index = 0, part = 0;
    Handle<Button> button;
    Handle<Text> label;
  };
  const std::vector<Row>& rows() const { return rows_; }
  // The label text of a row: "Jump 1: Space", "MoveX 1 -: A".
  std::string RowText(const Row& r) const;

 private:
  Bindings* bindings() const;
  void Build();
  void RefreshLabels();
  void ScrollToSelection();

  InputSystem* system_ = nullptr;
  bool open_ = false;
  bool listening_ = false;
  std::int64_t listenFrame_ = -1;
  Row pending_;
  Handle<Object> panel_;
  Handle<ScrollRect> scroll_;
  Handle<RectTransform> content_;
  std::vector<Row> rows_;
};

}  // namespace eng
