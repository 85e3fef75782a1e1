/*
 * Turns a touch by the player, or by the car he is driving, into a request to the scene's teleport
 * manager. The touch and the delayed call both end in TeleportPlayer, which hands over the two
 * targets, the camera mode, the damage flag and a callback, and gives up while another teleport
 * runs. TeleportInstant bypasses the manager: it sets the player's position itself and the
 * camera's shortly after.
 */
#include "game/level/teleport_trigger.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/teleport_manager.h"
#include "game/core/health_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_utils.h"
#include "game/player/player_controller.h"
#include "game/player/vehicle_controller.h"
#include "game/progression/mission_manager.h"

TWK_COMPONENT(TeleportTrigger) {
  t.field("absolute", &TeleportTrigger::absolute);
  t.field("playerPos", &TeleportTrigger::playerPos);
  t.field("cameraPos", &TeleportTrigger::cameraPos);
  t.field("newCameraMode", &TeleportTrigger::newCameraMode);
  t.field("disableOnMission", &TeleportTrigger::disableOnMission);
  t.field("dealDamageOnTeleport", &TeleportTrigger::dealDamageOnTeleport);
  t.field("onTeleportAction", &TeleportTrigger::onTeleportAction);
  t.state("solid", &TeleportTrigger::solid);
  t.method("TeleportPlayer", &TeleportTrigger::TeleportPlayer);
  t.method("TeleportPlayerDelayed", &TeleportTrigger::TeleportPlayerDelayed);
  t.method("TeleportInstant", &TeleportTrigger::TeleportInstant);
  t.method("ForcePlayerCameraPos", &TeleportTrigger::ForcePlayerCameraPos);
}

void TeleportTrigger::SetSolid(bool s) {
  solid = s;
  // Switches every collider on the object, so no part stays a trigger while the rest is solid.
  for (eng::Collider* c : GetComponents<eng::Collider>()) c->setTrigger(!s);
}

void TeleportTrigger::Start() {
  // With a valid mission the trigger removes its colliders and itself, but leaves the object in
  // the scene.
  if (!disableOnMission || !MissionManager::IsMissionValid()) return;
  for (eng::Collider* c : GetComponents<eng::Collider>()) eng::Destroy(c);
  eng::Destroy(this);
}

namespace {
bool Teleporting() {
  const TeleportManager* m = TeleportManager::Instance();
  return m && m->IsTeleporting();
}
}  // namespace

void TeleportTrigger::OnTriggerEnter(eng::Collider& other) {
  if (HealthManager::IsPlayerDead()) return;
  if (other.object().CompareTag(tags::kPlayer)) {
    TeleportPlayer();
    return;
  }
  if (!other.object().CompareTag(tags::kVehicle)) return;
  PlayerController* player = PlayerController::instance.get();
  // A car rolling in without the player is ignored.
  if (!player || !player->inVehicle) return;
  // Only the car the bear drives, and only when the teleport can happen: a refused teleport
  // must not leave the bear thrown out of a stopped car.
  VehicleController* car = other.object().GetComponentInParent<VehicleController>();
  eng::Object* driven = player->lastVehicle.get();
  // Compares controllers rather than objects, because the collider that touched and lastVehicle
  // may be different parts of one car.
  if (!car || !driven || driven->GetComponentInParent<VehicleController>() != car) return;
  if (Teleporting()) {
    eng::log::Info("Multiple teleporters!!!");
    return;
  }
  car->ExitVehicle();
  if (eng::Rigidbody* body = car->GetComponent<eng::Rigidbody>()) {
    // The car is left behind, so its motion is cleared to keep it from rolling on without a
    // driver.
    body->setVelocity(eng::Vec3(0.0f));
    body->setAngularVelocity(eng::Vec3(0.0f));
  }
  TeleportPlayer();
}

eng::Vec3 TeleportTrigger::PlayerTarget() const {
  // A relative target turns with the trigger but ignores its scale: playerPos (0, 0, 5) on a
  // trigger at (10, 0, 0) turned half round about y gives (10, 0, -5).
  return absolute ? playerPos : transform().position() + transform().rotation() * playerPos;
}

eng::Vec3 TeleportTrigger::CameraTarget() const {
  return absolute ? cameraPos : transform().position() + transform().rotation() * cameraPos;
}

void TeleportTrigger::TeleportPlayer() {
  TeleportManager* manager = TeleportManager::Instance();
  if (!manager) {
    eng::log::Warn("TeleportTrigger {}: no teleport manager in the scene", object().name());
    return;
  }
  if (manager->IsTeleporting()) {
    eng::log::Info("Multiple teleporters!!!");
    return;
  }
  // The callback may run after this trigger has been destroyed; the handle then tests false and
  // the action is skipped, where a plain pointer would dangle.
  eng::Handle<TeleportTrigger> self(this);
  manager->TeleportPlayer(TeleportParameters(
      PlayerTarget(), CameraTarget(),
      [self] {
        if (self) self->onTeleportAction.Invoke();
      },
      newCameraMode, dealDamageOnTeleport, false));
}

void TeleportTrigger::TeleportPlayerDelayed(float delay) { StartRoutine(DelayedTeleport(delay)); }

eng::Routine TeleportTrigger::DelayedTeleport(float delay) {
  co_await eng::WaitSeconds(delay);
  // The manager is checked only now, after the wait, so a teleport begun in the meantime makes
  // this one give up.
  TeleportPlayer();
}

void TeleportTrigger::TeleportInstant() {
  if (PlayerController* player = PlayerController::instance.get()) player->SetPosition(playerPos);
  eng::Handle<TeleportTrigger> self(this);
  // The camera is placed 0.1 s after the player, and the handle again covers a trigger destroyed
  // in between.
  TWKUtils::Invoke(this, [self] {
    if (self) self->ForcePlayerCameraPos();
  }, 0.1f);
}

void TeleportTrigger::ForcePlayerCameraPos() {
  CameraManager* cams = CameraManager::Instance();
  // Without a camera manager or a player camera this does nothing.
  if (CameraController* free = cams ? cams->playerCameraController.get() : nullptr) free->SetCameraPos(cameraPos);
}
