/*
 * Takes in a player who touches it, lets the stick aim the barrel and launches on attack or jump.
 * OnTriggerEnter switches off the player's physics and hangs it on the barrel, Entry tilts the
 * barrel while canFire is false, and Update then reads input until ExitCannon and ResetPos end the
 * ride. They share targetRot, in degrees: x is yaw away from restYaw, y is the barrel's tilt.
 * Child 0 must be the barrel; child 3, if present, places the camera.
 */
#include "game/level/cannon.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"
#include "game/level/level_player.h"
#include "game/player/player_controller.h"

#include <algorithm>

using eng::Vec3;

TWK_COMPONENT(Cannon) {
  t.field("fireSound", &Cannon::fireSound);
  t.state("playerIn", &Cannon::playerIn);
  t.state("targetRot", &Cannon::targetRot);
  t.state("canFire", &Cannon::canFire);
  t.state("restYaw", &Cannon::restYaw);
}

eng::Transform* Cannon::Barrel() const { return transform().childCount() > 0 ? transform().GetChild(0) : nullptr; }

void Cannon::Start() {
  targetRot = eng::Vec2(0.0f);
  restYaw = transform().eulerAngles().y;
}

void Cannon::OnTriggerEnter(eng::Collider& other) {
  if (playerIn) return;
  PlayerController* player = PlayerOfCollider(other);
  // Without a barrel there is nothing to seat the player on or launch from, so the cannon refuses.
  if (!player || player->inVehicle || player->inPlane || !Barrel()) return;
  playerIn = true;
  if (CameraManager* cm = CameraManager::Instance()) {
    cm->EnableCinematicVcam(true);
    if (transform().childCount() > 3) cm->SetCinematicVCamTransform(*transform().GetChild(3));
  }
  player->EnablePhysics(false);
  player->transform().SetParent(Barrel());
  SeatPlayer();
  StartRoutine(Entry());
}

void Cannon::SeatPlayer() {
  PlayerController* player = PlayerController::instance.get();
  // Keeps Entry's call each frame from pulling back a player who no longer hangs on this barrel.
  if (!player || player->transform().parent() != Barrel()) return;
  player->transform().setLocalPosition(Vec3(0, 2.5f, 0));
  player->transform().setLocalEulerAngles(Vec3(0, 180, 0));
}

eng::Routine Cannon::Entry() {
  canFire = false;
  targetRot = eng::Vec2(0.0f);
  while (targetRot.y > kEntryTilt) {
    targetRot.y -= kTiltRate * eng::Time::deltaTime();
    if (eng::Transform* b = Barrel()) b->setLocalEulerAngles(Vec3(targetRot.y, 0, 0));
    SeatPlayer();
    co_await eng::NextFrame();
  }
  // The last step can overshoot by part of a frame's turn, so aiming starts from the exact tilt.
  targetRot.y = kEntryTilt;
  canFire = true;
}

void Cannon::Update() {
  if (!playerIn || !canFire) return;
  eng::Transform* barrel = Barrel();
  if (!barrel) return;
  const eng::Vec2 stick = TWKInput::moveInput();
  // The stick adds once a frame: full tilt moves the aim a degree a frame.
  targetRot.x = std::clamp(targetRot.x + stick.x, -kYawLimit, kYawLimit);
  targetRot.y = std::clamp(targetRot.y + stick.y, kMinTilt, kMaxTilt);

  PlayerController* player = PlayerController::instance.get();
  if (TWKInput::attack()) {
    // Read before the exit, because ResetPos turns the barrel back and the aimed direction would
    // be lost. Attack is tested before jump and wins if both are pressed.
    const Vec3 up = barrel->up();
    ExitCannon();
    if (player) {
      player->SetLongJumping();
      player->SetDash(up * kFireSpeed);
    }
    if (GameManager* gm = GameManager::instance.get()) gm->Create2DSound(fireSound, 40, 60, 1);
    ResetPos();
    return;
  }
  if (TWKInput::jump()) {
    const Vec3 up = barrel->up();
    ExitCannon();
    if (player) player->SetDash(up * kHopSpeed);
    ResetPos();
    return;
  }
  barrel->setLocalEulerAngles(Vec3(targetRot.y, 0, 0));
  transform().setEulerAngles(Vec3(0, restYaw + targetRot.x, 0));
  // The camera follows half the tilt: at -45 its pitch is 22.5 - 42.5 = -20.
  if (eng::Camera* cam = CameraManager::Cam())
    cam->transform().setEulerAngles(Vec3(-0.5f * targetRot.y - 42.5f, restYaw + targetRot.x + 170, 0));
}

void Cannon::ExitCannon() {
  playerIn = false;
  // Clears the press that ended the ride, so that later readers do not take it for a new attack or
  // jump.
  TWKInput::setAttack(false);
  TWKInput::setAttackReleased(false);
  TWKInput::setJump(false);
  eng::Transform* barrel = Barrel();
  PlayerController* player = PlayerController::instance.get();
  if (player && barrel) {
    player->transform().SetParent(nullptr);
    player->EnablePhysics(true);
    player->SetPosition(transform().position() + barrel->up() * kExitDistance);
    // Matches the half turn SeatPlayer gives, so the player keeps its heading on leaving.
    player->SetRotation(transform().eulerAngles().y + 180);
  }
  if (CameraManager* cm = CameraManager::Instance()) {
    cm->EnableCinematicVcam(false);
    cm->ForceMovePlayerCam();
  }
}

void Cannon::ResetPos() {
  targetRot = eng::Vec2(0.0f);
  if (eng::Transform* b = Barrel()) b->setLocalEulerAngles(Vec3(0.0f));
  transform().setEulerAngles(Vec3(0, restYaw, 0));
}
