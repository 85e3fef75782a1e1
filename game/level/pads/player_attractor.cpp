/*
 * Lifts the player at a growing speed while it is in the trigger. Entering stores the player and
 * resets the speed, and each FixedUpdate then raises it and passes it on as an upward dash.
 */
#include "game/level/pads/player_attractor.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/core/scene_names.h"
#include "game/level/level_player.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(PlayerAttractor) {
  t.state("playerIn", &PlayerAttractor::playerIn);
  t.field("acceleration", &PlayerAttractor::acceleration);
  t.field("startSpeed", &PlayerAttractor::startSpeed);
  t.state("speed", &PlayerAttractor::speed);
}

void PlayerAttractor::OnTriggerEnter(eng::Collider& other) {
  PlayerController* p = PlayerOfCollider(other);
  if (!p) return;
  player_ = p;
  playerIn = true;
  speed = startSpeed;
}

void PlayerAttractor::OnTriggerExit(eng::Collider& other) {
  if (other.object().CompareTag(tags::kPlayer)) playerIn = false;
}

void PlayerAttractor::FixedUpdate() {
  if (!playerIn) return;
  PlayerController* p = player_.get();
  // The player may be gone without an exit callback, so the flag is cleared here too.
  if (!p) {
    playerIn = false;
    return;
  }
  // Starting from 0 with an acceleration of 2, the lift reaches 6 units/s after 3 seconds.
  speed += acceleration * eng::Time::fixedDeltaTime();
  p->SetDash(eng::Vec3(0, speed, 0));
  if (p->IsDiving()) p->CancelDivingFlip();
}
