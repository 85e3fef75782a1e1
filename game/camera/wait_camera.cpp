/*
 * Switches the cinematic camera on while the player is in the zone and off afterwards, giving each
 * direction its own transition time.
 */
#include "game/camera/wait_camera.h"

#include "engine/core/reflect.h"
#include "game/camera/camera_manager.h"

TWK_COMPONENT(WaitCamera) {
  t.field("pos", &WaitCamera::pos)
      .field("eulerRot", &WaitCamera::eulerRot)
      .field("enterDuration", &WaitCamera::enterDuration)
      .field("exitDuration", &WaitCamera::exitDuration);
  t.state("isPlayerIn", &WaitCamera::isPlayerIn);
}

void WaitCamera::OnPlayerEnter() {
  CameraManager* m = CameraManager::Instance();
  if (!m) return;
  // Set before the switch so that the blend into the zone uses this duration and not the one left
  // by the last exit.
  m->SetTransitionSmoothing(enterDuration);
  m->SetCinematicVCamTransform(pos, eulerRot);
  m->EnableCinematicVcam(true);
}

void WaitCamera::OnPlayerExit() {
  CameraManager* m = CameraManager::Instance();
  if (!m) return;
  m->SetTransitionSmoothing(exitDuration);
  m->ForceMovePlayerCam();
  m->EnableCinematicVcam(false);
}
