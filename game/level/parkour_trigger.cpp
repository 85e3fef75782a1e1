#include "game/level/parkour_trigger.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(ParkourTrigger) {}

void ParkourTrigger::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  // The parkour generator is reached by name: it lives in the arcade, which only places this
  // trigger beside it.
  bool called = false;
  if (eng::Object* parkour = eng::World().Find(paths::kParkour))
    for (auto& c : parkour->components())
      if (c->alive() && c->CallMethod("GenerateNextPart")) called = true;
  if (!called) eng::log::Warn("ParkourTrigger: no \"Parkour\" object with GenerateNextPart");
  eng::Destroy(&object());
}
