#include "game/cosmetics/bear_cosmetics.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(BearCosmetics) {}
