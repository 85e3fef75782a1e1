#pragma once
// A button: a click, a submit press or Press from code raises onClick while interactable.
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Event onClick;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  // Clicks from code: the handlers run when interactable.
  void Press();
};

}  // namespace eng
