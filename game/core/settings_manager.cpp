#include "game/core/settings_manager.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(SettingsManager) {
  t.order(SettingsManager::kExecutionOrder);
  t.state("controlMapperOpened", &SettingsManager::controlMapperOpened);
}
