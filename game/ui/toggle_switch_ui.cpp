/*
 * Copies a toggle's state to its child's animator, on enabling and on each click.
 */
#include "game/ui/toggle_switch_ui.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(ToggleSwitchUI) {
  t.field("setupClickEvent", &ToggleSwitchUI::setupClickEvent);
  t.state("toggle", &ToggleSwitchUI::toggle);
  t.state("anim", &ToggleSwitchUI::anim);
  t.method("Clicked", &ToggleSwitchUI::Clicked);
}

void ToggleSwitchUI::Awake() {
  toggle = GetComponent<eng::Toggle>();
  if (object().childCount() > 0) anim = object().child(0)->GetComponent<eng::Animator>();
}

void ToggleSwitchUI::Start() {
  if (!setupClickEvent) return;
  // Without setupClickEvent, something else has to call Clicked after a change, or the look stays
  // behind until the next enabling.
  if (eng::Toggle* t = toggle.get()) t->onValueChanged.AddListener([this](bool) { Clicked(); });
}

void ToggleSwitchUI::Clicked() {
  eng::Toggle* t = toggle.get();
  eng::Animator* a = anim.get();
  if (t && a) a->SetBool("toggle", t->isOn);
}
