#include "game/level/paper_plane.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(PaperPlane) {}
