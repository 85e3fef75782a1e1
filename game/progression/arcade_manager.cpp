#include "game/progression/arcade_manager.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(ArcadeManager) {}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("ArcadeManager", "instance", &ArcadeManager::instance);
  return true;
}();
