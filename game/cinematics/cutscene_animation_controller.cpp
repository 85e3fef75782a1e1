/*
 * Runs a cutscene driven by an animator while a long wait shot keeps the cinematic camera on.
 * PlayAnimation shows the objects, parks the player, starts the shot and enables the animator;
 * LateUpdate then copies the animated camera onto the cinematic one until the "Exit" state calls
 * EndAnimation, which gives control back.
 */
#include "game/cinematics/cutscene_animation_controller.h"

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/twk_utils.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(CutsceneAnimationController) {
  t.field("cameraTarget", &CutsceneAnimationController::cameraTarget);
  t.field("disablePlayer", &CutsceneAnimationController::disablePlayer);
  t.field("newPlayerPosition", &CutsceneAnimationController::newPlayerPosition);
  t.field("onAnimationStart", &CutsceneAnimationController::onAnimationStart);
  t.field("onAnimationEnd", &CutsceneAnimationController::onAnimationEnd);
  t.state("_animateCamera", &CutsceneAnimationController::_animateCamera);
  t.method("PlayAnimation", &CutsceneAnimationController::PlayAnimation);
  t.method("EndAnimation", &CutsceneAnimationController::EndAnimation);
  t.method("EnableCutsceneObjects", &CutsceneAnimationController::EnableCutsceneObjects);
}

void CutsceneAnimationController::OnEnable() {
  // Setup happens once; a later re-enable would otherwise stop the animator and hide the objects
  // in the middle of a cutscene.
  if (initialised_) return;
  animator_ = GetComponent<eng::Animator>();
  if (eng::Animator* a = animator_.get()) a->setEnabled(false);
  EnableCutsceneObjects(false);
  initialised_ = true;
}

void CutsceneAnimationController::EnableCutsceneObjects(bool enable) {
  // Only the children are switched, so this object and its animator stay active.
  TWKUtils::SetAllChildrenEnabled(&object(), enable);
}

void CutsceneAnimationController::PlayAnimation() {
  EnableCutsceneObjects(true);
  onAnimationStart.Invoke();
  if (disablePlayer)
    if (PlayerController* player = PlayerController::instance.get()) {
      // Physics goes off before the move, so the player doesn't fall from the parking spot.
      player->EnablePhysics(false);
      player->SetPosition(eng::Vec3(0, 100, 0));
    }
  // The empty text shows no dialogue box. The duration, over two and a half hours, leaves the
  // ending to the animation, and being non-zero it keeps buttons from skipping the shot.
  if (CinematicManager* cm = CinematicManager::instance.get())
    cm->StartCinematic(Cinematic("", eng::Vec3(0.0f), eng::Vec3(0.0f), CameraMode::Wait, kShotDuration,
                                 "", 100, 0));
  if (eng::Animator* a = animator_.get()) a->setEnabled(true);
  _animateCamera = true;
}

void CutsceneAnimationController::LateUpdate() {
  if (!_animateCamera) return;
  const eng::Animator* a = animator_.get();
  // Tested before the camera is copied, so the frame that reaches the state goes straight to the
  // ending.
  if (a && a->GetCurrentStateInfo().IsName("Exit")) {
    EndAnimation();
    return;
  }
  const eng::Camera* target = cameraTarget.get();
  CameraManager* cams = CameraManager::Instance();
  if (!target || !cams) return;
  cams->SetCinematicVCamTransform(target->transform());
  // Replaces the value ShowCinematic set, so zooms animated on the scene camera come through.
  if (eng::VirtualCamera* vcam = cams->waitVCam.get()) vcam->fieldOfView = target->fieldOfView;
}

void CutsceneAnimationController::EndAnimation() {
  // Fires the manager's end callback, so that runs before the player is released and before
  // onAnimationEnd.
  if (CinematicManager* cm = CinematicManager::instance.get()) cm->EndCinematic();
  PlayerController* player = PlayerController::instance.get();
  if (disablePlayer && player) player->EnablePhysics(true);
  // A zero position leaves the player in place, which is the parking spot when disablePlayer is
  // set.
  if (player && glm::dot(newPlayerPosition, newPlayerPosition) >= 1e-10f) player->SetPosition(newPlayerPosition);
  onAnimationEnd.Invoke();
  if (eng::Animator* a = animator_.get()) a->setEnabled(false);
  _animateCamera = false;
  // Comes after the player has been placed, and happens whatever the manager's
  // movePlayerCameraOnEnd says.
  if (CameraManager* cams = CameraManager::Instance()) cams->ForceMovePlayerCam();
}
