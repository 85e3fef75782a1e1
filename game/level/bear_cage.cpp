#include "game/level/bear_cage.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(BearCage) {
  t.field("bearID", &BearCage::bearID);
  t.method("ResumeGame", &BearCage::ResumeGame);
}
