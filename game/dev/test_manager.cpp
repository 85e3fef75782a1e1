/*
 * Polls the jump input every frame; with no children or child 0 already inactive, a press does
 * nothing.
 */
#include "game/dev/test_manager.h"

#include "engine/core/reflect.h"
#include "game/core/twk_input.h"

TWK_COMPONENT(TestManager) {}

void TestManager::Update() {
  if (!TWKInput::_jump || object().childCount() == 0) return;
  if (eng::Object* note = object().child(0); note->activeSelf()) note->SetActive(false);
}
