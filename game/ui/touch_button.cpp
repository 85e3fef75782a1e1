/*
 * Passes pointer presses to the software controller and reads the resulting action back from the
 * input player every frame, so the look follows the action and not the finger.
 */
#include "game/ui/touch_button.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "game/core/twk_input.h"

TWK_COMPONENT(TouchButton) {
  t.field("actionName", &TouchButton::actionName);
  t.field("buttonId", &TouchButton::buttonId);
}

TWK_COMPONENT(InputBindingUI) {}

void TouchButton::Start() {
  anim = GetComponent<eng::Animator>();
  touchController = eng::Input::GetSoftwareController(0);
  player = eng::Input::GetPlayer(0);
}

void TouchButton::Update() {
  // Without a player or an action name the button shows as released, though its presses still
  // reach the controller.
  if (eng::Animator* a = anim.get())
    a->SetBool("pressed", player && !actionName.empty() && player->GetButton(actionName));
}

void TouchButton::OnPointerDown(eng::PointerEventData&) {
  if (touchController) touchController->SetButton(buttonId, true);
}

void TouchButton::OnPointerUp(eng::PointerEventData&) {
  if (touchController) touchController->SetButton(buttonId, false);
}

void TouchButton::OnDisable() {
  // A button hidden under a held finger must not leave its action held.
  if (touchController) touchController->SetButton(buttonId, false);
}
