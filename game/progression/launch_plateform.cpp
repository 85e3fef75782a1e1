/*
 * Stages the launch after the base's StartPlatform calls OnStartAnim: a waiting shot takes the
 * camera, a routine copies the pad's camera pose into it every frame, and the throw is scheduled.
 * The throw comes at 3.2 s and the base's level load at 4 s, so about 0.8 s of flight is seen.
 */
#include "game/progression/launch_plateform.h"

#include "engine/camera/camera.h"
#include "engine/render/components.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(LaunchPlateform) {
  DescribeLevelEntrance(t);
  t.field("launchSound", &LaunchPlateform::launchSound);
  t.field("startAction", &LaunchPlateform::startAction);
  t.method("PropulsePlayer", &LaunchPlateform::PropulsePlayer);
}

void LaunchPlateform::OnStartAnim() {
  // Undoes the EnablePhysics(false) of the base's OnTriggerEnter, which held the bear still while
  // the panel was open.
  if (PlayerController* player = PlayerController::instance.get()) player->EnablePhysics(true);
  PlayOwnAnimation();
  if (GameManager* gm = GameManager::instance.get()) gm->Create2DSound(launchSound, 100, 100, 1);
  if (CinematicManager* cm = CinematicManager::instance.get())
    cm->StartCinematic(Cinematic("", transform().position() + eng::Vec3(4, 3, 4), eng::Vec3(0.0f),
                                 CameraMode::Wait, 10, "", 100, 0));
  StartRoutine(CameraRoutine());
  // The string must stay equal to the method name registered above.
  Invoke("PropulsePlayer", kPropulseDelay);
  startAction.Invoke();
}

eng::Routine LaunchPlateform::CameraRoutine() {
  for (;;) {
    // Looked up again on each pass, so removing the child ends the routine instead of leaving it
    // with a stale pointer.
    eng::Object* pos = object().Find("Camera Pos");
    if (!pos) co_return;
    if (CameraManager* cams = CameraManager::Instance()) {
      cams->SetCinematicVCamTransform(pos->transform());
      const eng::Camera* lens = pos->GetComponent<eng::Camera>();
      if (lens && cams->waitVCam) cams->waitVCam->fieldOfView = lens->fieldOfView;
    }
    co_await eng::NextFrame();
  }
}

void LaunchPlateform::PropulsePlayer() {
  PlayerController* player = PlayerController::instance.get();
  if (!player) return;
  player->SetPosition(player->transform().position() + eng::Vec3(0, 1, 0));
  player->SetDash(eng::Vec3(0, kPropulseForce, 0));
}
