#include "game/level/props/ball_physics.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(BallPhysics) {}
