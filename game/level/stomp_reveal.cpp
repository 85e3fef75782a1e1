/*
 * Hides the target at start; a stomp schedules Reveal, which shows it and destroys this object.
 */
#include "game/level/stomp_reveal.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

TWK_COMPONENT(StompReveal) {
  t.field("revealed", &StompReveal::revealed);
  t.method("Reveal", &StompReveal::Reveal);
}

void StompReveal::Start() {
  if (!revealed) {
    // Removes only this component; the object stays.
    eng::Destroy(this);
    return;
  }
  revealed->SetActive(false);
}

void StompReveal::OnPlayerStomp() {
  // Something already being destroyed must not schedule a reveal.
  if (!alive() || object().destroying()) return;
  Invoke("Reveal", 0.2f);
}

void StompReveal::Reveal() {
  if (eng::Object* r = revealed.get()) r->SetActive(true);
  eng::Destroy(&object());
}
