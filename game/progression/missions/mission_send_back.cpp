/*
 * Builds the teleport requests that mission hazards share and passes them to the teleport manager.
 * Now and After use the same Parameters and differ only in timing, while callers ask Busy before
 * sending another.
 */
#include "game/progression/missions/mission_send_back.h"

#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/teleport_manager.h"
#include "game/player/player_controller.h"

#include <utility>

TeleportParameters MissionSendBack::Parameters(std::function<void()> extra) {
  // The extra step is moved into the action because that may run after the caller has returned. It
  // comes after ResetPlayer, so it finds the bear already moved; an empty one is skipped, as
  // calling it would throw.
  TeleportParameters p([extra = std::move(extra)] {
    ResetPlayer();
    if (extra) extra();
  });
  p.dealDamageOnTeleport = true;
  return p;
}

void MissionSendBack::ResetPlayer() {
  PlayerController* player = PlayerController::instance.get();
  if (!player) return;
  // Must precede the camera step, which reads the bear's new position and facing.
  player->ResetPos();
  if (CameraManager* cams = CameraManager::Instance())
    if (CameraController* free = cams->playerCameraController.get())
      free->SetCameraPos(player->transform().position() - player->transform().forward());
}

void MissionSendBack::Now(std::function<void()> extra) {
  if (TeleportManager* tm = TeleportManager::Instance()) tm->TeleportPlayer(Parameters(std::move(extra)));
}

void MissionSendBack::After(float delay, std::function<void()> extra) {
  if (TeleportManager* tm = TeleportManager::Instance()) tm->TeleportPlayerDelayed(delay, Parameters(std::move(extra)));
}

bool MissionSendBack::Busy() {
  const TeleportManager* tm = TeleportManager::Instance();
  const PlayerController* player = PlayerController::instance.get();
  return (tm && tm->IsTeleporting()) || (player && player->IsFrozen());
}
