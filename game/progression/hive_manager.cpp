#include "game/progression/hive_manager.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(HiveManager) {
  t.field("currentCheckpoint", &HiveManager::currentCheckpoint);
  t.method("SetCheckpoint", &HiveManager::SetCheckpoint);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("HiveManager", "targetRespawnCheckpoint", &HiveManager::targetRespawnCheckpoint);
  eng::RegisterStaticReset("HiveManager", "instance", &HiveManager::instance);
  return true;
}();
