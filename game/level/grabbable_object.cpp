#include "game/level/grabbable_object.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(GrabbableObject) { t.state("isGrabed", &GrabbableObject::isGrabed); }
