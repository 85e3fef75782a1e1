#include "game/cosmetics/cut_music.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(CutMusic) {}
