#pragma once
// The player behind a collider that level objects recognise by the tag "Player".
#include "engine/physics/physics.h"

class PlayerController;

// The PlayerController on the collider's object or above it; none for a "Player"-tagged collider
// that belongs to no player (the paper plane carries the tag while the bear flies it). Callers
// skip their effect when there is none.
PlayerController* PlayerOfCollider(const eng::Collider& c);
