/*
 * Switches the surface between two layers according to the player's fall speed, and on Bounce
 * launches the player with a sound pitched by that speed.
 */
#include "game/level/pads/bouncy.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(Bouncy) {
  t.state("bounce", &Bouncy::bounce);
  t.state("lastBounce", &Bouncy::lastBounce);
  t.field("sound", &Bouncy::sound);
  t.method("Bounce", &Bouncy::Bounce);
}

void Bouncy::FixedUpdate() {
  // Keeping the previous step's answer leaves the surface bouncy for one more step after the fall
  // slows.
  lastBounce = bounce;
  const PlayerController* player = PlayerController::instance.get();
  bounce = player && player->yVelocity < -12;
  object().setLayer(bounce || lastBounce ? kBouncingLayer : kRestingLayer);
}

void Bouncy::Bounce() {
  if (!bounce && !lastBounce) return;
  PlayerController* player = PlayerController::instance.get();
  if (!player) return;
  // Read before the player bounces, so the pitch reflects the fall: -20 gives 140 - 40 = 100, and
  // -30 gives 80.
  const float v = player->yVelocity;
  player->Bounce();
  const float pitch = 140 + 2 * v;  // a lower note the faster the fall
  if (GameManager* gm = GameManager::instance.get()) gm->Create2DSound(sound, pitch, pitch, 1);
}
