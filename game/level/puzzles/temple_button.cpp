/*
 * Connects a trigger to one TemplePath: each stay call renews the activation time, which holds
 * back the fade, and an exit restarts the sound.
 */
#include "game/level/puzzles/temple_button.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/level/puzzles/temple_path.h"

TWK_COMPONENT(TempleButton) { t.field("path", &TempleButton::path); }

void TempleButton::OnTriggerStay(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  if (TemplePath* p = path.get()) p->Activate();
}

void TempleButton::OnTriggerExit(eng::Collider& /*other*/) {
  if (TemplePath* p = path.get()) p->StartSound();
}
