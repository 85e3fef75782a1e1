/*
 * Looks at what the player stands on in each physics step, and freezes it and schedules the
 * send-back when that ground is a direct child of this object.
 */
#include "game/progression/missions/virtual_barrier.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"
#include "game/progression/missions/mission_send_back.h"

TWK_COMPONENT(VirtualBarrier) {}

void VirtualBarrier::FixedUpdate() {
  PlayerController* player = PlayerController::instance.get();
  if (!player || player->IsFrozen() || !GameManager::canPause) return;
  const eng::Object* ground = player->GetGroundObject();
  if (!ground || ground->parent() != &object()) return;
  // Freezing first keeps the following steps from scheduling another send-back, because the
  // IsFrozen check above then returns.
  player->FreezePlayer(true);
  MissionSendBack::After(kSendBackDelay, [] {
    if (PlayerController* p = PlayerController::instance.get()) p->FreezePlayer(false);
  });
}
