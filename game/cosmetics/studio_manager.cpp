#include "game/cosmetics/studio_manager.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(StudioManager) {}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("StudioManager", "isRunning", &StudioManager::isRunning);
  return true;
}();
