/*
 * Registers Climbable with the reflection system, without fields or methods.
 */
#include "game/level/climbable.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(Climbable) {}
