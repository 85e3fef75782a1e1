/*
 * Runs a screen wipe as one coroutine: cover the screen, change the world behind it, uncover it.
 * Both public requests start the same Transition and differ only in the delay. After the delay the
 * routine raises _isTeleporting, blocks pausing and makes the player invulnerable, and its last
 * lines undo all three. The image and the managers are looked up again after a suspension, since
 * they may have gone between frames.
 */
#include "game/cinematics/teleport_manager.h"

#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"
#include "game/ui/vureze_tips_ui.h"

#include <algorithm>
#include <limits>
#include <utility>

TWK_COMPONENT(TeleportManager) {
  t.single();
  t.field("transitionUI", &TeleportManager::transitionUI);
  t.state("_isTeleporting", &TeleportManager::_isTeleporting);
}

void TeleportManager::TeleportPlayer(TeleportParameters parameters) {
  StartRoutine(Transition(std::move(parameters), 0));
}

void TeleportManager::TeleportPlayerDelayed(float delay, TeleportParameters parameters) {
  StartRoutine(Transition(std::move(parameters), delay));
}

// The request is taken by value so that it lives in the coroutine frame; a reference would dangle
// once the starting call had returned.
eng::Routine TeleportManager::Transition(TeleportParameters p, float delay) {
  using Mode = CameraMode;
  if (delay > std::numeric_limits<float>::denorm_min()) co_await eng::WaitSeconds(delay);

  // Raised only after the delay, so IsTeleporting still answers false while a delayed request is
  // waiting.
  _isTeleporting = true;
  GameManager::canPause = false;
  if (PlayerController* player = PlayerController::instance.get()) player->SetInvulnerable(true);
  if (VurezeTipsUI* tips = VurezeTipsUI::Instance()) tips->DisableTipUI();
  co_await eng::EndOfFrame();

  // Cover.
  float s = 0;
  if (GameManager* gm = GameManager::instance.get())
    if (eng::Object* ui = gm->playerUI.get()) ui->SetActive(false);
  if (eng::UIImage* image = transitionUI.get()) {
    image->object().SetActive(true);
    image->fillClockwise = true;
    image->fillAmount = 0;
  }
  // At 60 frames per second each step adds 0.05, so covering takes about 20 frames. The last step
  // can pass 1, hence the clamp.
  while (s <= 1) {
    s += kWipeSpeed * eng::Time::deltaTime();
    if (eng::UIImage* image = transitionUI.get()) image->fillAmount = std::clamp(s, 0.0f, 1.0f);
    co_await eng::EndOfFrame();
  }

  // Covered.
  CameraManager* cams = CameraManager::Instance();
  // Held as plain pointers: no co_await lies between here and StopDrag. A suspension added in that
  // stretch would need them fetched again.
  CameraController* freeCam = cams ? cams->playerCameraController.get() : nullptr;
  if (!p.onlyPlayAnimation) {
    if (cams) {
      cams->EnableSmoothTransition(false);
      // The cameras are handled in two passes around the player's move: this switch chooses the
      // camera, the one after the move places it.
      switch (p.newCameraMode) {
        case Mode::Fixed: {
          eng::Object* target = PlayerController::t.get();
          cams->SetFixedCamTarget(target ? &target->transform() : nullptr);
          break;
        }
        case Mode::Wait: cams->EnableCinematicVcam(true); break;
        case Mode::Free:
        case Mode::Focus: cams->ResetCameras(); break;
      }
    }
    if (PlayerController* player = PlayerController::instance.get()) player->TeleportPlayer(p.playerPosition);
    if (cams) {
      switch (p.newCameraMode) {
        case Mode::Free:
          if (freeCam) freeCam->SetCameraPos(p.cameraPosition);
          break;
        case Mode::Fixed: cams->SetFixedVCamPosition(p.cameraPosition); break;
        case Mode::Wait: {
          // The request carries a position but no rotation, so the camera keeps the rotation it
          // has.
          const eng::VirtualCamera* wait = cams->waitVCam.get();
          cams->SetCinematicVCamTransform(p.cameraPosition,
                                          wait ? wait->transform().rotation() : eng::Quat(1, 0, 0, 0));
          break;
        }
        case Mode::Focus:
          // The free camera's next after-frame step replaces this by its orbit.
          if (freeCam) freeCam->transform().setPosition(p.cameraPosition);
          break;
      }
    }
    if (GameManager* gm = GameManager::instance.get()) gm->ResetEnemiesPos();
  }
  if (freeCam) freeCam->StopDrag();
  if (p.onTeleportAction) p.onTeleportAction();
  if (p.dealDamageOnTeleport)
    if (PlayerController* player = PlayerController::instance.get()) {
      player->SetInvulnerable(false);
      player->DamagePlayer(nullptr, true, true);
    }
  // With the fill direction flipped, the shrinking edge goes on round the same way instead of
  // running back.
  if (eng::UIImage* image = transitionUI.get()) image->fillClockwise = false;
  // The covering loop leaves s somewhat above 1, such as 1.03; uncovering starts from exactly
  // full.
  s = 1;
  co_await eng::EndOfFrame();

  // Uncover.
  while (s >= 0) {
    s -= kWipeSpeed * eng::Time::deltaTime();
    if (eng::UIImage* image = transitionUI.get()) image->fillAmount = std::clamp(s, 0.0f, 1.0f);
    co_await eng::EndOfFrame();
  }

  if (eng::UIImage* image = transitionUI.get()) image->object().SetActive(false);
  const CinematicManager* cm = CinematicManager::instance.get();
  // A cinematic may be running by now, for instance one started by the action; the player's
  // interface then stays hidden.
  if (GameManager* gm = GameManager::instance.get())
    if (eng::Object* ui = gm->playerUI.get(); ui && !(cm && cm->isRunning)) ui->SetActive(true);
  // Nothing above returns early. A new exit from this routine must restore these three as well, or
  // pausing stays blocked.
  if (PlayerController* player = PlayerController::instance.get()) player->SetInvulnerable(false);
  GameManager::canPause = true;
  _isTeleporting = false;
}
