/*
 * Keeps the carried key ids in a plain list and sends the companion the new count after each add
 * or remove.
 */
#include "game/core/keys_manager.h"

#include "engine/core/reflect.h"
#include "game/level/vureze_anim_controller.h"

#include <algorithm>

TWK_COMPONENT(KeysManager) {
  t.field("vurezeController", &KeysManager::vurezeController);
  t.state("_ownedKeys", &KeysManager::_ownedKeys);
  t.method("AddKey", &KeysManager::AddKey);
  t.method("RemoveKey", &KeysManager::RemoveKey);
}

// Duplicates are kept: after adding 4 twice, one RemoveKey(4) leaves HasKey(4) true.
void KeysManager::AddKey(int id) {
  _ownedKeys.push_back(id);
  ShowCount();
}

void KeysManager::RemoveKey(int id) {
  auto it = std::find(_ownedKeys.begin(), _ownedKeys.end(), id);
  // Erasing end() is undefined, so an id that is not carried is ignored.
  if (it != _ownedKeys.end()) _ownedKeys.erase(it);
  ShowCount();
}

bool KeysManager::HasKey(int id) const { return std::find(_ownedKeys.begin(), _ownedKeys.end(), id) != _ownedKeys.end(); }

void KeysManager::ShowCount() const {
  if (VurezeAnimController* v = vurezeController.get()) v->SetKeyCount(GetKeyCount());
}
