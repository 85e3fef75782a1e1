#include "game/camera/camera_manager.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(CameraManager) { t.state("deathCamEnabled", &CameraManager::deathCamEnabled); }
