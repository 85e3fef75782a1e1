/*
 * Chooses what the arrow points at. SetCage finds the cage with the given bear id and stores a
 * point above it, and LateUpdate picks between that point and the gate's door. A zero vector means
 * "no target" in both, so a target at the world origin would count as none.
 */
#include "game/level/key_helper.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "game/core/scene_names.h"
#include "game/level/bear_cage.h"
#include "game/level/bear_gate.h"
#include "game/player/player_controller.h"

#include <algorithm>

TWK_COMPONENT(KeyHelper) {
  t.field("activateHelp", &KeyHelper::activateHelp);
  t.field("offset", &KeyHelper::offset);
  t.state("hasKey", &KeyHelper::hasKey);
  t.state("cagePos", &KeyHelper::cagePos);
  t.method("SetCage", &KeyHelper::SetCage);
  t.method("RemoveCage", &KeyHelper::RemoveCage);
  t.method("ToggleHelp", &KeyHelper::ToggleHelp);
}

namespace {
bool IsZero(const eng::Vec3& v) { return glm::dot(v, v) < 1e-10f; }
}  // namespace

void KeyHelper::SetCage(int keyID) {
  // A previous key's cage must not linger when this key has none.
  cagePos = eng::Vec3(0.0f);
  if (eng::Object* cages = eng::World().Find(paths::kCages)) {
    // Guards against a parent with fewer than eight children; children after the eighth are not
    // searched.
    const int n = std::min(kCageCount, cages->childCount());
    for (int i = 0; i < n; ++i) {
      eng::Object* child = cages->child(i);
      const BearCage* cage = child->GetComponent<BearCage>();
      if (cage && cage->bearID == keyID) {
        cagePos = child->transform().position() + eng::Vec3(0, 2.8f, 0);
        break;
      }
    }
  }
  hasKey = !IsZero(cagePos);
}

void KeyHelper::LateUpdate() {
  eng::Vec3 target(0.0f);
  const BearGate* gate = BearGate::Instance();
  // A ready gate wins even while a key is carried. The cage needs the hasKey test because
  // RemoveCage clears only that flag and leaves the old cagePos behind.
  if (gate && gate->IsReadyToBeOpened()) target = gate->GetDoorPos();
  else if (hasKey) target = cagePos;

  const PlayerController* player = PlayerController::instance.get();
  if (!activateHelp || IsZero(target) || !player) {
    transform().setPosition(kParked);
    return;
  }
  transform().setPosition(player->transform().position() + offset);
  // Comes after the move, since the direction to the target depends on where the arrow stands.
  transform().LookAt(target);
}
