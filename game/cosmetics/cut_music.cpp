#include "game/cosmetics/cut_music.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(CutMusic) {}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("CutMusic", "shouldCut", &CutMusic::shouldCut);
  return true;
}();
