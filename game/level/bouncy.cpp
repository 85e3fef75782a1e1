/*
 * Passes a bounce request on to the player, if one exists.
 */
#include "game/level/bouncy.h"

#include "engine/core/reflect.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(Bouncy) {}

void Bouncy::Bounce() {
  if (PlayerController* p = PlayerController::instance.get()) p->Bounce();
}
