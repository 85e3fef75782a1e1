/*
 * Points the focus camera at a target that is slid to the player's height every frame, so the view
 * stays level as the player climbs. Entering turns the camera on; leaving, or straying too far
 * from this object, turns it off.
 */
#include "game/camera/tower_camera.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/camera/camera_manager.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(TowerCamera) {
  t.field("target", &TowerCamera::target);
  t.state("isPlayerIn", &TowerCamera::isPlayerIn);
}

void TowerCamera::OnPlayerEnter() {
  // Cleared only on entry, so after a drop the focus camera stays off until the player enters
  // again.
  dropped_ = false;
  CameraManager* m = CameraManager::Instance();
  if (!m) return;
  m->EnableSmoothTransition(true);
  m->SetFocusCamTarget(target ? &target->transform() : nullptr);
}

void TowerCamera::OnPlayerExit() {
  CameraManager* m = CameraManager::Instance();
  if (!m) return;
  // Comes before the switch-off, while the focus view is still on screen.
  m->ForceMovePlayerCam();
  m->SetFocusCamTarget(nullptr);
}

void TowerCamera::LateUpdate() {
  if (!isPlayerIn) return;
  PlayerController* pc = PlayerController::instance.get();
  if (!pc) return;
  const eng::Vec3 p = pc->transform().position();
  if (target) {
    eng::Vec3 tp = target->transform().position();
    tp.y = p.y;
    target->transform().setPosition(tp);
  }
  const eng::Vec3 own = transform().position();
  // Height is left out, so the limit is a vertical cylinder around this object and climbing never
  // reaches it.
  const float dx = p.x - own.x, dz = p.z - own.z;
  // Dropped once: switching it off again every frame would also cancel every screen shake.
  if (!dropped_ && dx * dx + dz * dz > kMaxDistanceSq) {
    dropped_ = true;
    if (CameraManager* m = CameraManager::Instance()) m->SetFocusCamTarget(nullptr);
  }
}
