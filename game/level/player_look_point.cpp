/*
 * Hands out the object's current world position as the look target.
 */
#include "game/level/player_look_point.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"

TWK_COMPONENT(PlayerLookPoint) {}

eng::Vec3 PlayerLookPoint::GetPos() const { return transform().position(); }
