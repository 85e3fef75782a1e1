#include "game/player/player_sound_controller.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(PlayerSoundController) {}
