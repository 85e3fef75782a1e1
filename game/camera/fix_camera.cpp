/*
 * Blends to a fixed viewpoint when the player enters the zone and back to the free camera on
 * leaving, with a separate blend time for each direction.
 */
#include "game/camera/fix_camera.h"

#include "engine/core/reflect.h"
#include "game/camera/camera_manager.h"

TWK_COMPONENT(FixCamera) {
  t.field("pos", &FixCamera::pos)
      .field("enterDuration", &FixCamera::enterDuration)
      .field("exitDuration", &FixCamera::exitDuration);
  t.state("isPlayerIn", &FixCamera::isPlayerIn);
}

void FixCamera::OnPlayerEnter() {
  CameraManager* m = CameraManager::Instance();
  if (!m) return;
  m->SetTransitionSmoothing(enterDuration);
  m->SetFixedVCamPosition(pos);
  m->EnableFixedVcam(true);
}

void FixCamera::OnPlayerExit() {
  CameraManager* m = CameraManager::Instance();
  if (!m) return;
  m->SetTransitionSmoothing(exitDuration);
  // Done while the fixed camera is still on, so the free camera takes its yaw from the current
  // view.
  m->ForceMovePlayerCam();
  m->SetFixedCamTarget(nullptr);
}
