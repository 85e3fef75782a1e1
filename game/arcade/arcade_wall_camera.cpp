/*
 * Entering the zone switches to the cinematic camera and leaving switches back, each with its own
 * blend time. While `isPlayerIn` holds, the camera is placed again every frame from the bear's
 * current position.
 */
#include "game/arcade/arcade_wall_camera.h"

#include "engine/core/reflect.h"
#include "game/camera/camera_manager.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(ArcadeWallCamera) {
  t.field("cameraOffset", &ArcadeWallCamera::cameraOffset)
      .field("enterDuration", &ArcadeWallCamera::enterDuration)
      .field("exitDuration", &ArcadeWallCamera::exitDuration);
  t.state("isPlayerIn", &ArcadeWallCamera::isPlayerIn);
}

void ArcadeWallCamera::OnPlayerEnter() {
  CameraManager* m = CameraManager::Instance();
  if (!m) return;
  // Set before the switch, so the blend uses this zone's duration and not one left from an earlier
  // blend.
  m->SetTransitionSmoothing(enterDuration);
  m->EnableCinematicVcam(true);
}

void ArcadeWallCamera::OnPlayerExit() {
  CameraManager* m = CameraManager::Instance();
  if (!m) return;
  m->SetTransitionSmoothing(exitDuration);
  m->ForceMovePlayerCam();
  m->EnableCinematicVcam(false);
}

void ArcadeWallCamera::LateUpdate() {
  const PlayerController* player = PlayerController::instance.get();
  CameraManager* m = CameraManager::Instance();
  if (!isPlayerIn || !player || !m) return;
  const eng::Vec3 at = player->transform().position() + cameraOffset;
  // The view runs from the camera's spot to the head, so `cameraOffset` must not put the camera on
  // the head itself.
  m->SetCinematicVCamTransform(at, eng::LookRotation(PlayerController::GetHeadPos() - at, eng::kVec3Up));
}
