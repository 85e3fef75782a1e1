#include "game/level/key_helper.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(KeyHelper) {}
