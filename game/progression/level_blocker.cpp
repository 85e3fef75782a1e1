/*
 * Decides once, at Start, whether the barrier stays. With requiredAmount 5, a save with 5 freed
 * bears destroys the barrier, while 4 keeps it, writes "4" and "/5" into its first two children
 * and destroys the listed objects.
 */
#include "game/progression/level_blocker.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/ui/text.h"
#include "game/core/save_manager.h"

#include <string>

TWK_COMPONENT(LevelBlocker) {
  t.field("requiredAmount", &LevelBlocker::requiredAmount);
  t.field("disableObjects", &LevelBlocker::disableObjects);
}

namespace {
void SetChildText(eng::Object& o, int child, const std::string& text) {
  // A barrier with fewer children simply goes without that label.
  if (child >= o.childCount()) return;
  if (auto* label = o.child(child)->GetComponentInChildren<eng::Text>(true)) label->SetText(text);
}
}  // namespace

void LevelBlocker::Start() {
  const int freed = SaveManager::GetCurrentSave().GetSavedBearsCount();
  if (freed >= requiredAmount) {
    eng::World().Destroy(&object());
    // Returning here leaves the disableObjects in place on an open path.
    return;
  }
  if (auto* collider = GetComponent<eng::Collider>()) collider->setEnabled(true);
  SetChildText(object(), 0, std::to_string(freed));
  SetChildText(object(), 1, "/" + std::to_string(requiredAmount));
  for (const auto& o : disableObjects)
    if (eng::Object* target = o.get()) eng::World().Destroy(target);
}
