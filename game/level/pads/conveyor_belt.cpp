/*
 * Shifts the player a little on each trigger callback: at speed 1 and a fixed step of 0.02 s, that
 * is 0.02 units along the belt.
 */
#include "game/level/pads/conveyor_belt.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/level/level_player.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(ConveyorBelt) { t.field("speed", &ConveyorBelt::speed); }

void ConveyorBelt::OnTriggerStay(eng::Collider& other) {
  if (PlayerController* p = PlayerOfCollider(other))
    p->OffsetPlayer(transform().forward() * speed * eng::Time::fixedDeltaTime());
}
