// How the bear is hurt, blinks, dies and is revived, and what it does with the triggers it meets:
// coins, hearts, keys, levers, enemies, hazards and honey.
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/core/health_manager.h"
#include "game/core/keys_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"
#include "game/core/twk_utils.h"
#include "game/enemies/enemy_base.h"
#include "game/level/grabbable_object.h"
#include "game/level/key_helper.h"
#include "game/level/levers/lever.h"
#include "game/player/player_anim_controller.h"
#include "game/player/player_controller.h"
#include "game/player/player_internal.h"
#include "game/player/player_sound_controller.h"
#include "game/player/vehicle_controller.h"

#include <algorithm>
#include <cmath>

using eng::Vec2;
using eng::Vec3;

using player_internal::CameraTooClose;
using player_internal::FreeCamera;
using player_internal::Now;

namespace {
// The kick is dropped when there is no free camera. In this file a hit dealt passes -5 and a call
// to DamagePlayer that gets past its guards passes 10.
void ZoomKick(float offset) {
  if (CameraController* c = FreeCamera()) c->ZoomKick(offset);
}
// Every component of the object that takes "Collect" (the pickups).
void Collect(eng::Object* o) {
  if (!o) return;
  for (eng::Component* c : o->GetComponents<eng::Component>()) c->CallMethod("Collect");
}
}  // namespace

// ---- contacts -----------------------------------------------------------------------------------

void PlayerController::OnTriggerEnter(eng::Collider& other) {
  // Recorded before the riding check, so that zones entered on a ride are also in the list that
  // LeaveTriggers works through.
  insideTriggers_.emplace_back(&other);
  if (inVehicle || inPlane) return;
  eng::Object& o = other.object();
  // Coins are tested on their own; the tests from the heart on form one chain, where the first
  // match wins. An enemy touched without attacking falls through to the later tests.
  if (o.CompareTag(tags::kCoin)) CollectCoin(&o);
  if (o.CompareTag(tags::kHeart)) {
    CollectHeart(&o);
  } else if (o.CompareTag(tags::kEnemy) && isAttacking) {
    if (EnemyBase* e = o.GetComponent<EnemyBase>()) e->HitByPlayer(false);
    ZoomKick(-5);
  } else if (o.name() == paths::kDeathTrigger && yVelocity < -0.1f) {
    // Falling onto an enemy's head.
    if (eng::Object* parent = o.parent())
      if (EnemyBase* e = parent->GetComponent<EnemyBase>()) e->HitByPlayer(true);
    jumpedOnEnemy = true;
    ZoomKick(-5);
  } else if (o.CompareTag(tags::kLever)) {
    if (Lever* l = o.GetComponent<Lever>()) l->Trigger();
  } else if (o.CompareTag(tags::kKey)) {
    Collect(&o);
  }
  // Outside the tag chain, so an object handled above can also be picked up, provided nothing is
  // carried yet.
  if (!grabbedObject)
    if (GrabbableObject* g = o.GetComponent<GrabbableObject>()) GrabObject(g);
}

// Called again while the contact lasts, so a hazard keeps asking for damage and the guards in
// DamagePlayer decide when it counts. Honey works by refreshing a time stamp, which needs no
// clean-up on exit.
void PlayerController::OnTriggerStay(eng::Collider& other) {
  eng::Object& o = other.object();
  if (o.CompareTag(tags::kDamage) || (o.name() == paths::kAttackTrigger && !isAttacking && !isStomping))
    DamagePlayer(&o, false, false);
  if (o.CompareTag(tags::kHoney)) honeyTime = Now();
}

void PlayerController::OnTriggerExit(eng::Collider& other) {
  // Entries whose collider was destroyed are swept out along with the one being left.
  std::erase_if(insideTriggers_, [&](const eng::Handle<eng::Collider>& h) { return !h || h.get() == &other; });
}

void PlayerController::CollectCoin(eng::Object* coin) {
  Collect(coin);
  if (playerState == PlayerState::Underwater) {
    // Each coin under water is worth 3 units, capped at the maximum: with 18 of 20 left, the meter
    // ends at 20, not 21.
    oxygen = std::min(oxygen + 3, maxOxygen);
    ShowOxygen();
  }
}

void PlayerController::CollectHeart(eng::Object* heart) { Collect(heart); }

void PlayerController::CollectKey(int keyId) {
  if (KeysManager* k = keysManager.get()) k->AddKey(keyId);
}

// ---- damage -------------------------------------------------------------------------------------

void PlayerController::DamagePlayer(eng::Object* damageOrigin, bool ignoreKnock, bool ignoreCinematic) {
  const CinematicManager* cm = CinematicManager::instance.get();
  // The two flags lift only the knock and the cinematic guard. Invulnerability and an inactive
  // player block the damage whatever the caller passes.
  if (isInvulnerable || !isActive || (cm && cm->isRunning && !ignoreCinematic) || (isKnocked && !ignoreKnock)) return;
  // Health goes down before the death check, so a player who is dead by then gets no knock-back or
  // blink.
  if (HealthManager* h = HealthManager::instance.get()) h->DecreaseHealth();
  if (!HealthManager::IsPlayerDead()) {
    lastEnemy = damageOrigin;
    TWKUtils::TryStopRoutine(this, damageRoutine);
    // Runs to its first wait at once: invulnerable before the next hazard of this step.
    damageRoutine = StartRoutine(DamageCoolDown(true));
  }
  ZoomKick(10);
}

void PlayerController::SetInvulnerable(bool newState) {
  // In the hub the result is true whatever is asked for, so passing false there does not make the
  // bear vulnerable.
  isInvulnerable = newState || GameManager::currentLevel == scenes::kHub;
}

// Death stamps lastDamageTime as well, so this also holds for the first half second after dying.
bool PlayerController::RepelEnemies() const { return Now() - lastDamageTime < 0.5f; }

void PlayerController::SetModelScale(float s) {
  // The first child is the model. A scale of 0 hides it while its object stays active, which is
  // how the blink works.
  if (object().childCount() > 0) object().child(0)->transform().setLocalScale(Vec3(s));
}

void PlayerController::SetCharacterCollisions(bool on) {
  const int character = eng::World().NameToLayer("Character");
  if (character >= 0) IgnoreLayer(character, !on);
}

// Runs in three phases: knock-back, an optional red flash of 0.2 s, then the blink. Each tick
// takes 0.3 s, so the usual 5 ticks blink for 1.5 s and the 15 set by a revive for 4.5 s. Stopping
// it early skips EndDamage, so whoever stops it for good must restore collisions, flags and model
// scale.
eng::Routine PlayerController::DamageCoolDown(bool redAnim) {
  isKnocked = true;
  isInvulnerable = true;
  lastDamageTime = Now();
  SetCharacterCollisions(false);
  CancelDiving();
  if (grabLedge) {
    GrabLedge(false);
    if (eng::CharacterMotor* m = motor.get()) m->MoveCharacter(m->transientPosition() - eng::kVec3Up * 0.55f);
  }
  if (playerState == PlayerState::Climbing) ExitClimb(false, false);
  if (eng::Object* e = lastEnemy.get()) {
    // The yaw points from the bear to the enemy and the dash runs backwards along it. An enemy 3
    // units away on +x gives atan2(3, 0) = 90 degrees: the bear turns to face +x and is pushed
    // towards -x. If the enemy is already gone, there is neither push nor turn.
    const Vec3 d = e->transform().position() - Position();
    const float b = glm::degrees(std::atan2(d.x, d.z));
    SetDash(eng::AngleAxis(b, eng::kVec3Up) * Vec3(0, 0, -static_cast<float>(speed)));
    SetRotation(b);
  }
  if (redAnim) {
    if (GameManager* gm = GameManager::instance.get()) gm->StartRoutine(gm->DamageSFX());
    if (sfxController) sfxController->PlayDamageSound();
    if (playerMaterial) playerMaterial->setColor(eng::Color(1, 0, 0, 1));
    if (PlayerAnimController* a = anim.get()) a->PlayAnimWithTransition("damage", "auto", 0.5f, 0.2f, 0.2f);
    co_await eng::WaitSeconds(0.2);
  }
  if (playerMaterial) playerMaterial->setColor(eng::Color::White());
  TWKInput::lastAttackPress = -1;
  // The knock ends here, but isInvulnerable stays set through the whole blink until EndDamage.
  isKnocked = false;
  isDamageTickingAnimation = true;
  for (int i = 0; i < damageTicks; ++i) {
    co_await eng::WaitSeconds(0.15);
    SetModelScale(0);
    co_await eng::WaitSeconds(0.15);
    // With the camera inside the head the model stays hidden on the visible half of the blink too,
    // so the loop can end at scale 0.
    SetModelScale(CameraTooClose() ? 0.0f : 1.0f);
  }
  EndDamage();
  // Step out of any enemy standing in the bear, so that it is not hit again at once.
  const Vec3 p = Position();
  // Distance is measured on the ground plane only, and the limit of 2 is squared, so about 1.41
  // units. An enemy offset by (0.6, 0.8) has a squared distance of 1 and is moved one unit
  // outwards to (1.2, 1.6).
  for (EnemyBase* e : eng::World().FindObjectsOfType<EnemyBase>()) {
    eng::Transform& et = e->transform();
    Vec3 away(et.position().x - p.x, 0, et.position().z - p.z);
    if (glm::dot(away, away) >= 2) continue;
    // An enemy right on the bear has no direction of its own: push it along the bear's facing.
    if (glm::dot(away, away) < 1e-8f) away = Vec3(transform().forward().x, 0, transform().forward().z);
    // A bear facing straight up or down has no horizontal facing either; normalizing a zero vector
    // would give an invalid position.
    if (glm::dot(away, away) < 1e-8f) away = eng::kVec3Forward;
    et.setPosition(et.position() + glm::normalize(away));
  }
}

void PlayerController::EndDamage() {
  isDamageTickingAnimation = false;
  damageTicks = 5;
  isInvulnerable = GameManager::currentLevel == scenes::kHub;
  SetCharacterCollisions(true);
}

// ---- death, revive, end of a run ----------------------------------------------------------------

void PlayerController::Death() {
  lastDamageTime = Now();
  // Kept so that RevivePlayer can put the bear back into the same water.
  deathWaterObject = lastWaterObject;
  if (inVehicle && lastVehicle)
    if (VehicleController* v = lastVehicle->GetComponent<VehicleController>()) v->ExitVehicle();
  ExitClimb(false, false);
  GrabLedge(false);
  StopVelocity();
  // This also kills a running hurt routine before it reaches EndDamage, hence the resets by hand
  // below.
  StopAllRoutines();
  // The stopped routines may have left the bear untagged, its capsule off, the enemies passing
  // through it or its material red; a revive must find it whole.
  object().setTag(tags::kPlayer);
  if (eng::CapsuleCollider* c = capsule.get()) c->setEnabled(!inVehicle && !inPlane);
  SetCharacterCollisions(true);
  isKnocked = false;
  isDamageTickingAnimation = false;
  damageTicks = 5;
  if (playerMaterial) playerMaterial->setColor(eng::Color::White());
  HideAttackTrigger();
  SetInvulnerable(true);
  // Read after any car has been left, so the revive does not use the seat's position.
  deathPos = Position();
  if (PlayerAnimController* a = anim.get()) {
    // FreezePlayer can leave the playback speed at 0, which would hold the death animation on its
    // first frame.
    a->SetAnimatorPlaybackSpeed(1);
    a->PlayAnim("player_death");
  }
  if (sfxController) sfxController->PlayDeathSound();
}

void PlayerController::RevivePlayer() {
  if (eng::World().Find(paths::kHubUI)) return;
  // The water is restored first, because the test below depends on the swimming state and on
  // waterLevel.
  SetWaterObject(deathWaterObject.get());
  SetPosition(deathPos);
  if (IsInWater() && deathPos.y < waterLevel) {
    ChangePlayerState(PlayerState::Underwater);
    ShowUnderwaterEffect(true);
  }
  SetInvulnerable(false);
  StopVelocity();
  if (PlayerAnimController* a = anim.get()) a->PlayAnim("auto");
  canAttack = true;
  // Death may have stopped a blink while the model was scaled to 0.
  SetModelScale(1);
  if (playerMaterial) playerMaterial->setColor(eng::Color::White());
  // Must be set before the routine starts, since without the red flash it enters the blink loop at
  // once. EndDamage puts the count back to 5.
  damageTicks = 15;
  TWKUtils::TryStopRoutine(this, damageRoutine);
  damageRoutine = StartRoutine(DamageCoolDown(false));
  if (GameManager* gm = GameManager::instance.get()) gm->SolidifyTeleporters(false);
}

void PlayerController::EndLevel() {
  StopVelocity();
  isDiving = false;
  // A blink still running would make the bear vulnerable again on the end-of-run screen.
  TWKUtils::TryStopRoutine(this, damageRoutine);
  damageRoutine.reset();
  // Collisions with characters are off only while the hurt routine runs, and these two flags cover
  // its whole length.
  if (isDamageTickingAnimation || isKnocked) SetCharacterCollisions(true);
  isDamageTickingAnimation = false;
  damageTicks = 5;
  isInvulnerable = true;
  isKnocked = false;
  SetModelScale(1);
  if (playerMaterial) playerMaterial->setColor(eng::Color::White());
}

void PlayerController::ResumeLevel() {
  isInvulnerable = false;
  if (eng::Object* k = eng::World().Find(paths::kKeyHelper))
    if (KeyHelper* h = k->GetComponent<KeyHelper>()) h->RemoveCage();
}
