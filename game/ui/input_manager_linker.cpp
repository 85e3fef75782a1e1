/*
 * At start, gives the object's ControlMapper the input manager from TWKInput; without a mapper it
 * does nothing.
 */
#include "game/ui/input_manager_linker.h"

#include "engine/core/reflect.h"
#include "engine/ui/control_mapper.h"
#include "game/core/twk_input.h"

TWK_COMPONENT(InputManagerLinker) {}

void InputManagerLinker::Start() {
  if (auto* mapper = GetComponent<eng::ControlMapper>()) mapper->SetInputSystem(TWKInput::GetInputManager());
}
