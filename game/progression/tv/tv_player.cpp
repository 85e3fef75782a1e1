/*
 * Reaches the game through a handle, so a touch after the game is gone does nothing.
 */
#include "game/progression/tv/tv_player.h"

#include "engine/core/reflect.h"
#include "game/progression/tv/tv_game.h"

TWK_COMPONENT(TVPlayer) { t.field("game", &TVPlayer::game); }

void TVPlayer::OnTriggerEnter2D(eng::Collider2D& /*other*/) {
  if (TVGame* g = game.get()) g->ResetPlayer();
}
