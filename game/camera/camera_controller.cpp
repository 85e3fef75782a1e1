#include "game/camera/camera_controller.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"

TWK_COMPONENT(CameraController) { t.method("TogglePauseParticles", &CameraController::TogglePauseParticles); }

void CameraController::TogglePauseParticles(bool enable) {
  if (object().childCount() > 0) object().child(0)->SetActive(enable);
}
