// The operations other components call: placing, turning, stopping, freezing, layers and
// colliders, and getting on and off the car and the paper plane.
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/keys_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"
#include "game/cosmetics/bear_cosmetics.h"
#include "game/player/player_anim_controller.h"
#include "game/player/player_controller.h"
#include "game/player/player_internal.h"
#include "game/player/vehicle_controller.h"
#include "game/progression/arcade_manager.h"

#include <algorithm>

using eng::Quat;
using eng::Vec2;
using eng::Vec3;

using player_internal::FreeCamera;

// Each zone's components get the exit call they would otherwise miss, then the player handles its
// own exit. Without a capsule there is nothing to pass to the zones, so only the second part
// happens.
void PlayerController::LeaveTriggers() {
  eng::Collider* self = capsule.get();
  std::vector<eng::Handle<eng::Collider>> inside;
  // The list is moved out first because OnTriggerExit erases from insideTriggers_, which would
  // invalidate a loop running over it.
  inside.swap(insideTriggers_);
  for (const eng::Handle<eng::Collider>& h : inside) {
    eng::Collider* zone = h.get();
    if (!zone) continue;
    if (self)
      for (eng::Component* c : zone->object().GetComponents<eng::Component>()) c->OnTriggerExit(*self);
    OnTriggerExit(*zone);
  }
}

// ---- placing and moving -------------------------------------------------------------------------

void PlayerController::SetPosition(const Vec3& newPos) {
  // The motor keeps a position of its own, so both it and the transform are set. lastPos follows,
  // so that the jump does not count as distance travelled.
  if (eng::CharacterMotor* m = motor.get()) m->SetPosition(newPos);
  transform().setPosition(newPos);
  lastPos = newPos;
  // Only a hanging player has a ledge to let go of.
  if (grabLedge) GrabLedge(false);
}

void PlayerController::TeleportPlayer(const Vec3& newPos) {
  SetPosition(newPos);
  StopVelocity();
}

// The position is taken by value because the routine reads it after the wait, when a caller's
// reference might be gone. Unlike TeleportPlayer, this keeps the velocity.
eng::Routine PlayerController::TeleportAndUpdateTriggers(Vec3 pos) {
  // Switching the capsule off sends no exits, so the zones it is in are told here; switching it
  // back on gives fresh entries wherever it lands.
  LeaveTriggers();
  if (capsule) capsule->setEnabled(false);
  co_await eng::NextFixedStep();
  SetPosition(pos);
  if (capsule) capsule->setEnabled(true);
}

// A relative move that keeps a ledge grab, where SetPosition ends it: the anchor is shifted by the
// same offset, so a hanging bear stays in line with it.
void PlayerController::OffsetPlayer(const Vec3& offset) {
  if (eng::CharacterMotor* m = motor.get()) m->MoveCharacter(m->transientPosition() + offset);
  if (eng::Object* a = grabLedgeAnchor.get()) a->transform().setPosition(a->transform().position() + offset);
}

void PlayerController::SetRotation(const Quat& rotation) {
  if (eng::CharacterMotor* m = motor.get()) m->SetRotation(rotation);
  else transform().setRotation(rotation);
  // targetDir carries the heading the bear turns towards. Left as it was, it would still ask for
  // the old facing.
  targetDir = rotation * eng::kVec3Forward;
}

void PlayerController::SetRotation(const Vec3& eulerAngles) { SetRotation(eng::Euler(eulerAngles)); }
void PlayerController::SetRotation(float yaw) { SetRotation(eng::AngleAxis(yaw, eng::kVec3Up)); }

void PlayerController::ResetPos() {
  SetPosition(startPos);
  SetRotation(startRot);
  if (IsInWater()) SetWaterObject(nullptr);
  doubleJumped = false;
  StopVelocity();
  if (CameraController* c = FreeCamera()) c->GotoStartPos();
  if (ArcadeManager* a = ArcadeManager::instance.get()) a->ResetArcadeGames();
}

void PlayerController::SetStartPos(const Vec3& pos, float rot) {
  startPos = pos;
  startRot = rot;
}

// Stops more than motion: a dive or stomp is cancelled and a carried object is let go. targetDir
// is left alone, so the facing target survives.
void PlayerController::StopVelocity() {
  CancelDiving();
  CancelStomp();
  yVelocity = 0;
  dashDirection = Vec2(0.0f);
  dir = Vec3(0.0f);
  if (grabbedObject) GrabObject(nullptr);
}

void PlayerController::EnablePhysics(bool enable) {
  // The motor registers with the motor system while enabled.
  if (eng::CharacterMotor* m = motor.get()) m->setEnabled(enable);
  transform().setLocalScale(Vec3(1.0f));
  StopVelocity();
  if (GameManager::canPause && anim) anim->PlayAnim("idle");
  // While this is false, DamagePlayer returns early, so a player out of play takes no damage.
  isActive = enable;
  // An earlier tag routine still waiting would restore the player tag on its own schedule and
  // could cut the new untagged period short.
  StopRoutine(tagRoutine_);
  tagRoutine_ = StartRoutine(DisableTag());
  TWKInput::SkipFrame();
}

eng::Routine PlayerController::DisableTag() {
  // Zones that know the player by its tag see it leave and come back.
  object().setTag(tags::kUntagged);
  co_await eng::NextFixedStep();
  object().setTag(tags::kPlayer);
}

// Goes through EnablePhysics, so freezing also ends a dive or stomp, drops a carried object and
// blocks damage.
void PlayerController::FreezePlayer(bool freeze) {
  isFrozen = freeze;
  if (PlayerAnimController* a = anim.get()) {
    a->SetAnimatorPlaybackSpeed(freeze ? 0.0f : 1.0f);
    a->setEnabled(!freeze);
  }
  EnablePhysics(!freeze);
}

void PlayerController::IgnoreLayer(int layerID, bool ignore) {
  // The mask below has 32 bits, and shifting by a negative amount or by more than 31 is undefined.
  if (layerID < 0 || layerID > 31) return;
  eng::Physics::IgnoreLayerCollision(layers::kPlayer, layerID, ignore);
  if (eng::CharacterMotor* m = motor.get()) {
    // The motor has its own collision mask beside the physics layer table, so both must change
    // together. Layer 3, for example, is bit 8: ignoring clears it, and restoring sets it again.
    if (ignore) m->collidableLayers &= ~(1 << layerID);
    else m->collidableLayers |= 1 << layerID;
  }
}

void PlayerController::IgnoreCollider(eng::Collider* other, bool ignore) {
  PruneIgnored();
  if (!other) return;
  if (ignore) {
    // Duplicates are not filtered. A collider ignored twice is listed twice and each release
    // removes one entry, so calls must come in pairs.
    ignoredColliders.emplace_back(other);
    return;
  }
  auto it = std::find_if(ignoredColliders.begin(), ignoredColliders.end(),
                         [other](const eng::Handle<eng::Collider>& h) { return h.get() == other; });
  if (it != ignoredColliders.end()) ignoredColliders.erase(it);
}

void PlayerController::EnableShadow(bool active) {
  if (eng::Object* s = shadow.get()) s->SetActive(active);
  shadowActive = active;
}

void PlayerController::SetLightProbeAnchorPosition(float pos) {
  if (eng::Transform* a = transform().Find(paths::kLightProbeAnchor)) a->setLocalPosition(Vec3(0, pos, 0));
}

// ---- queries ------------------------------------------------------------------------------------

Vec3 PlayerController::GetHeadPos() {
  // Without a player the result is the world origin, which a caller cannot tell apart from a real
  // position.
  const PlayerController* p = instance.get();
  return p ? p->transform().position() + eng::kVec3Up * 0.4f : Vec3(0.0f);
}

BearCosmetics* PlayerController::GetCosmeticsScript() const {
  return object().childCount() > 0 ? object().child(0)->GetComponent<BearCosmetics>() : nullptr;
}

// A prefix test: rfind from position 0 can match only at the start, so "idle_anim2" counts and
// plain "idle" does not.
bool PlayerController::IsIdleAnimRunning() const { return anim && anim->GetState().rfind("idle_anim", 0) == 0; }

void PlayerController::ArcadeAnimation() {
  if (anim) anim->PlayAnim("enter_arcade");
}

// ---- riding -------------------------------------------------------------------------------------

void PlayerController::SetVehicle(eng::Object* vehicle) {
  inVehicle = vehicle != nullptr;
  if (eng::CapsuleCollider* c = capsule.get()) c->setEnabled(!inVehicle);
  // The bear is seated under the ride's first child if it has one, else under the ride itself.
  // Getting out clears the parent.
  object().SetParent(vehicle ? (vehicle->childCount() > 0 ? vehicle->child(0) : vehicle) : nullptr);
  SetModelScale(1);
  if (inVehicle && anim) anim->PlayAnimSmooth("player_drive", 0.2f);
  TWKInput::setAttack(false);
  CancelDiving();

  if (GameManager* gm = GameManager::instance.get()) {
    if (eng::Object* touch = gm->inputs.get()) touch->SetActive(!inVehicle);
    eng::Transform* gyro = gm->transform().Find(paths::kVehicleInputsGyro);
    eng::Transform* stick = gm->transform().Find(paths::kVehicleInputs);
    // Both are hidden on leaving, so that a steering setting changed during the ride leaves none up.
    if (gyro) gyro->object().SetActive(inVehicle && VehicleController::gyroControls);
    if (stick) stick->object().SetActive(inVehicle && !VehicleController::gyroControls);
  }

  UpdateVehiclePhysics();
  if (eng::Object* s = shadow.get()) s->SetActive(!inVehicle);
  // Assigned after UpdateVehiclePhysics, which on getting out still needs the old ride to read its
  // velocity. SetPaperPlane keeps the same order.
  lastVehicle = vehicle;
}

void PlayerController::SetPaperPlane(eng::Object* plane) {
  inPlane = plane != nullptr;
  object().SetParent(plane);
  if (eng::CapsuleCollider* c = capsule.get()) c->setEnabled(!inPlane);
  UpdateVehiclePhysics();
  // Played after UpdateVehiclePhysics, because EnablePhysics may start "idle" there and would
  // replace this animation.
  if (inPlane && anim) anim->PlayAnimWithTransition("player_plane", "player_plane_loop", 1.5f, 0, 0.1f);
  SetNotGrounded();
  lastVehicle = plane;
  if (eng::Object* s = shadow.get()) s->SetActive(!inPlane);
}

void PlayerController::UpdateVehiclePhysics() {
  const bool riding = inVehicle || inPlane;
  // Comes first because it calls StopVelocity, which would wipe out the throw set at the end.
  EnablePhysics(!riding);
  if (riding) {
    transform().setLocalPosition(Vec3(0, 1, 0));
    transform().setLocalRotation(eng::kQuatIdentity);
  } else {
    // Thrown clear: up and back, plus half the ride's own velocity. The ride is still lastVehicle.
    SetRotation(eng::Yaw(transform().forward()));
    // The motor was off during the ride, so it is given the place the transform was carried to.
    SetPosition(transform().position());
    Vec3 rideVelocity(0.0f);
    if (eng::Object* ride = lastVehicle.get()) {
      eng::Rigidbody* body = ride->GetComponent<eng::Rigidbody>();
      // The collider object handed in may be a part of the ride, with the rigid body on its root.
      // With no body on either, only the fixed throw applies.
      if (!body) body = ride->root()->GetComponent<eng::Rigidbody>();
      if (body) rideVelocity = body->velocity();
    }
    // The fixed part is turned by the bear's facing, the ride's part is in world axes. Facing +z
    // on a ride doing 10 along +z gives (0, 0, 5) + (0, 8, -6) = (0, 8, -1).
    SetDash(rideVelocity * 0.5f + Rotation() * Vec3(0, 8, -6));
  }
  isHoldingAttackButton = false;
  attackHoldedTime = 0;
}
