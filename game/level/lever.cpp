/*
 * Registers the component for reflection without any fields, states or methods.
 */
#include "game/level/lever.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(Lever) {}
