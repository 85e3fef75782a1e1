#include "game/enemies/enemy_base.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(EnemyBase) {}
