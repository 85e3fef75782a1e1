/*
 * Moves the item's first child under the bear on equip and keeps a handle, since removal could no
 * longer find it among the item's own children.
 */
#include "game/cosmetics/speedrun_thread.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "game/cosmetics/bear_cosmetics.h"

TWK_COMPONENT(SpeedrunThread) {}

void SpeedrunThread::OnCosmeticEquip(BearCosmetics& bear) {
  if (transform().childCount() == 0) return;
  eng::Object& thread = transform().GetChild(0)->object();
  thread.SetParent(&bear.object(), true);
  _thread = &thread;
}

void SpeedrunThread::OnCosmeticRemoved(BearCosmetics& /*bear*/) {
  if (eng::Object* t = _thread.get()) eng::Destroy(t);
  _thread.reset();
}
