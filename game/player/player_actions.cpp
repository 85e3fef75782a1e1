// Attacks, dive, stomp, knock-back, ledge grab, climbing and carrying.
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/health_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"
#include "game/enemies/enemy_base.h"
#include "game/level/pads/climbable.h"
#include "game/level/grabbable_object.h"
#include "game/level/stomp_detector.h"
#include "game/player/player_anim_controller.h"
#include "game/player/player_controller.h"
#include "game/player/player_internal.h"
#include "game/player/player_sound_controller.h"

#include <cmath>
#include <limits>

using eng::Quat;
using eng::Vec2;
using eng::Vec3;
using player_internal::FreeCamera;
using player_internal::Now;

namespace {

bool CinematicRunning() {
  const CinematicManager* c = CinematicManager::instance.get();
  return c && c->isRunning;
}

// A wall the player runs into: facing it within 60 degrees (either vector zero passes) and steep.
bool CountsAsWall(const Vec3& forward, const Vec3& normal) {
  // The limit on the normal's y lets through faces steeper than about 53 degrees: a vertical wall
  // has 0, a 45 degree ramp has 0.71 and fails.
  return eng::Angle(forward, -normal) < 60.0f && std::fabs(normal.y) < 0.6f;
}

}  // namespace

// ---- the swipe ----------------------------------------------------------------------------------

eng::Routine PlayerController::AttackCooldown() {
  // The hitbox is on from 0.15 s to 0.45 s after the start. canAttack is still false when the
  // routine ends; other steps give it back, such as DiveCooldown or ExitClimb.
  isAttacking = true;
  canAttack = false;
  if (!isKnocked && !CinematicRunning()) {
    if (PlayerAnimController* a = anim.get())
      a->PlayAnimWithTransition(a->GetAnimSpeed() > 0.2f ? "run_attack" : "attack", "auto", 0.5f, 0.2f, 0.2f);
    if (sfxController) sfxController->PlayAttackSound();
  }
  co_await eng::WaitSeconds(0.15);
  ShowAttackTrigger();
  co_await eng::WaitSeconds(0.3);
  HideAttackTrigger();
  isAttacking = false;
}

void PlayerController::UpdateAttackHolding() {
  // The held time grows only in the air, and a new press on the ground leaves it at 0.
  // CheckDiveStart and StompUpdate read it to tell a tap from a hold.
  const bool inAir = !IsGrounded();
  if (TWKInput::attack()) {
    if (!isHoldingAttackButton) attackHoldedTime = 0;
    if (inAir) isHoldingAttackButton = true;
  }
  if (TWKInput::attackReleased()) {
    // StompHit sets the held time to -10 and it counts up from there in the air, so its distance
    // from -10 tells how long ago the stomp landed. The boost gives 1.35 of the jump force in
    // place of the plain bounce's 0.6.
    if (attackHoldedTime < stompBoostThreshold && isHoldingAttackButton) {
      // Released right after a stomp landed: the boosted bounce.
      yVelocity = jumpForce * 1.35f;
      if (eng::Transform* p = transform().Find(paths::kStompBoostParticles)) {
        p->object().SetActive(true);
        if (auto* fx = p->object().GetComponent<eng::ParticleSystem>()) fx->Play();
      }
      if (sfxController) sfxController->PlayStompBoostSound();
    }
    // Only the flag is cleared: the held time must survive the release, as CheckDiveStart judges
    // the tap by it.
    isHoldingAttackButton = false;
  } else if (isHoldingAttackButton && inAir) {
    attackHoldedTime += eng::Time::deltaTime();
  }
}

// ---- dive ---------------------------------------------------------------------------------------

void PlayerController::CheckDiveStart() {
  if (isDiving || !TWKInput::attackReleased()) return;
  const float now = Now();
  const float dt = eng::Time::deltaTime();
  // A tap shorter than 0.25 s dives, a longer hold stomps. Zero means a press on the ground and a
  // negative time a stomp that has landed; neither may dive.
  if (!(attackHoldedTime > 0 && attackHoldedTime < 0.25f)) return;
  if (!canAttack || isKnocked || grabbedObject || isStomping) return;
  // The press must have begun after the last ledge grab or release. With a ledge dropped 0.1 s ago
  // and a button held for 0.12 s this fails, so the press that let go does not also dive.
  if (!(attackHoldedTime < now - lastLedgeGrabTime - dt)) return;
  if (!(now - lastWaterTime > 0.1f)) return;
  const Vec3 fwd = Rotation() * eng::kVec3Forward;
  if (eng::Physics::Raycast(Position(), fwd, 1.5f, GetGroundLayers(), eng::QueryTriggers::Ignore)) return;

  isDiving = true;
  if (anim) anim->PlayAnimSmooth("dive", 0.1f);
  // Read before dir is cleared. The forward push is 6 from a standstill and 15 from a run at 6;
  // running faster than speed adds nothing.
  const float h = glm::length(Vec2(dir.x, dir.z));
  dir = Vec3(0.0f);
  lastLookDir = fwd;
  SetDash(Rotation() * Vec3(0, jumpForce * 0.6f, (std::min(h, static_cast<float>(speed)) + 4) * 1.5f));
  SpawnEffect(jumpParticles, Position() + fwd, eng::LookRotation(fwd));
  if (sfxController) sfxController->PlayDiveSound();
}

void PlayerController::DiveMovement() {
  // The squared limit stands for a speed of 10: only a faster dive carries the hitbox.
  // KnockbackCheck reads isAttacking to tell a fast dive from a slow one.
  if (dir.x * dir.x + dir.z * dir.z > 100) {
    ShowAttackTrigger();
    isAttacking = true;
  } else {
    HideAttackTrigger();
    isAttacking = false;
  }
  const Vec2 raw = TWKInput::rawMoveInput;
  if (dashDirection != Vec2(0.0f) && raw != Vec2(0.0f)) {
    const Vec3 wish = eng::AngleAxis(player_internal::MainCameraYaw(), eng::kVec3Up) * Vec3(raw.x, 0, raw.y);
    Vec3 dash(dashDirection.x, 0, dashDirection.y);
    // The angle runs from the wished direction to the dash, so turning by a small negative share
    // of it steers towards the stick: 90 degrees off turns 1.8 degrees per call in the air and 2.7
    // on the ground.
    const float a = eng::SignedAngle(wish, dash, eng::kVec3Up);
    const bool grounded = IsGrounded();
    dash = eng::AngleAxis(-a * (grounded ? 0.03f : 0.02f), eng::kVec3Up) * dash;
    dashDirection = Vec2(dash.x, dash.z);
    if (!grounded && std::fabs(a) > 120.0f) {
      // Pulling back against an air dive ends it.
      CancelDivingFlip();
      return;
    }
  }
  if (doubleJumped && TWKInput::jump()) CancelDivingFlip();
}

void PlayerController::CancelDiving() {
  if (PlayerAnimController* a = anim.get(); a && a->GetState() == "dive") {
    a->LockLocalRotation(0.25f);
    a->PlayAnimSmooth("auto", 0.2f);
  }
  longJumping = false;
  isAttacking = false;
  isDiving = false;
  // A stopped swipe does not reach its own cleanup, so the hitbox has to be hidden here.
  StopRoutine("AttackCooldown");
  HideAttackTrigger();
  TWKInput::lastJumpPress = -1;
  TWKInput::lastAttackPress = -1;
}

void PlayerController::CancelDivingFlip() {
  CancelDiving();
  StopVelocity();
  if (!isKnocked)
    if (PlayerAnimController* a = anim.get()) {
      a->PlayAnimWithTransition("dive_flip", "auto", 0.3f, 0, 0.1f);
      a->LockLocalRotation(0.33f);
    }
  canAttack = false;
}

eng::Routine PlayerController::DiveCooldown() {
  canAttack = false;
  co_await eng::WaitSeconds(0.5);
  canAttack = true;
}

// ---- knock-back ---------------------------------------------------------------------------------

void PlayerController::KnockbackCheck() {
  if ((!isDiving && !longJumping) || !capsule) return;
  const Vec3 along = eng::SafeNormalize(Vec3(dir.x, 0, dir.z));
  if (along == Vec3(0.0f)) return;
  const Vec3 pos = Position();
  const Vec3 fwd = Rotation() * eng::kVec3Forward;
  eng::RaycastHit hit;
  bool counts = false;
  // The slightly smaller radius keeps surfaces the capsule already touches, such as the floor, out
  // of the cast. A dive looks 0.6 ahead, a long jump 0.1.
  if (eng::Physics::SphereCast(pos, capsule->radius - 0.02f, along, hit, isDiving ? 0.6f : 0.1f, knockCheckLayers,
                               eng::QueryTriggers::Ignore))
    counts = !hit.collider->object().CompareTag(tags::kNoKnockback) && CountsAsWall(fwd, hit.normal);
  if (!counts && isDiving &&
      eng::Physics::Raycast(pos - eng::kVec3Up * 0.6f, along, hit, 0.8f, knockCheckLayers, eng::QueryTriggers::Ignore))
    counts = CountsAsWall(fwd, hit.normal);
  if (!counts) return;
  if (!(isDiving && isAttacking) && !longJumping) {
    CancelDiving();  // a slow dive just stops
    return;
  }
  // KnockAnimation ends the dive through CancelDiving, which leaves this push alone;
  // CancelDivingFlip would stop the velocity.
  SetDash(hit.normal * 3.0f + eng::kVec3Up);
  StartRoutine(KnockAnimation());
}

eng::Routine PlayerController::KnockAnimation() {
  isAttacking = false;
  isKnocked = true;
  CancelDiving();
  if (sfxController) sfxController->PlayKnockSound();
  SpawnEffect(starParticles, Position(), eng::kQuatIdentity);
  ChangePlayerState(PlayerState::Normal);
  if (grabLedge) {
    GrabLedge(false);
    if (motor) motor->MoveCharacter(Position() - eng::kVec3Up * 0.55f);
  }
  if (anim) anim->PlayAnimWithTransition("damage", "auto", 0.4f, 0.2f, 0.2f);
  co_await eng::WaitSeconds(0.5);
  // A swipe begun during the wait can have its hitbox out, so it is hidden again.
  HideAttackTrigger();
  isAttacking = false;
  isKnocked = false;
}

// ---- stomp --------------------------------------------------------------------------------------

void PlayerController::StompUpdate() {
  if (isStomping && GetGroundDist() < 5) isHoldingAttackButton = true;  // too late to call it off
  // A start needs a hold longer than a dive's tap and more than 1.5 units of height. Under water
  // canAttack does not matter.
  if (!isStomping && !isDiving && !isKnocked && !grabbedObject && isHoldingAttackButton && attackHoldedTime > 0.25f &&
      (canAttack || playerState == PlayerState::Underwater) && GetGroundDist() > 1.5f) {
    isStomping = true;
    if (PlayerAnimController* a = anim.get()) {
      a->PlayAnimSmooth("stomp", 0.1f);
      a->SetAnimatorPlaybackSpeed(1);
    }
    if (sfxController) sfxController->PlayStompInitSound();
  }
  if (!isStomping) return;

  // The stomp starts at 0.25 s of holding, so the bear drifts up for about 0.15 s before it drops
  // at 30.
  yVelocity = attackHoldedTime < 0.4f ? 1.0f : -30.0f;
  if (!isHoldingAttackButton) {
    canAttack = false;
    yVelocity = -5;
    if (PlayerAnimController* a = anim.get()) {
      a->PlayAnimWithTransition("dive_flip", "auto", 0.3f, 0, 0.1f);
      a->LockLocalRotation(0.33f);
    }
    isStomping = false;
    isHoldingAttackButton = false;
    return;
  }
  if (yVelocity != -30.0f || !motor || !capsule) return;

  // Land within this step rather than sink into the ground at 30 units/s.
  const float s = 30.0f * eng::Time::fixedDeltaTime();
  const Vec3 pos = Position();
  const Vec3 fwd = Rotation() * eng::kVec3Forward;
  eng::RaycastHit hit;
  // The ray runs from 1 - s to 1 below the centre, half a unit ahead. With a 0.02 s step s is 0.6,
  // so ground 0.4 to 1 below the centre is found.
  if (!eng::Physics::Raycast(pos + fwd * 0.5f + eng::kVec3Up * (s - 1), -eng::kVec3Up, hit, s, GetGroundLayers(),
                             eng::QueryTriggers::Ignore))
    return;
  const float c = hit.point.y + capsule->height * 0.5f;
  // c is the centre's height when standing on the hit point. Anything close in front at that
  // height rules out the early landing.
  if (eng::Physics::Raycast(Vec3(pos.x, c + 0.2f, pos.z), fwd, 1.0f, GetGroundLayers(), eng::QueryTriggers::Ignore))
    return;
  motor->MoveCharacter(Vec3(pos.x, c, pos.z));
  OnLanded();
  // The bounce is given on the next line, so a request raised by the landing must not give it
  // again through HandleStompRequest.
  requestingStompBounce = false;
  yVelocity = jumpForce * 0.6f;
}

void PlayerController::StompHit() {
  if (!isStomping) return;
  isStomping = false;
  // The speed is zeroed now; the upward bounce comes when HandleStompRequest serves this flag.
  requestingStompBounce = true;
  yVelocity = 0;
  doubleJumped = false;
  if (PlayerAnimController* a = anim.get()) {
    a->PlayAnimWithTransition("dive_flip", "auto", 0.3f, 0, 0.1f);
    a->LockLocalRotation(0.33f);
  }
  if (CameraManager* cm = CameraManager::Instance()) cm->ShakeScreen(0.3f, 0.6f);
  const Vec3 pos = Position();
  SpawnEffect(stompParticles, pos - eng::kVec3Up * 0.8f, eng::kQuatIdentity);
  if (sfxController) sfxController->PlayStompHitSound();

  if (capsule) {
    eng::RaycastHit hit;
    if (eng::Physics::SphereCast(pos, capsule->radius - 0.01f, -eng::kVec3Up, hit, 2.0f, GetGroundLayers(),
                                 eng::QueryTriggers::Ignore))
      if (StompDetector* d = hit.collider->object().GetComponent<StompDetector>()) d->OnPlayerStomp();
  }
  for (EnemyBase* e : eng::World().FindObjectsOfType<EnemyBase>()) {
    const Vec3 d = e->transform().position() - pos;
    // Compares squares: enemies less than 4 units away are hit.
    if (glm::dot(d, d) < 16) e->HitByPlayer(false);
  }

  // Far enough below zero that a button held through the bounce starts no new stomp: that would
  // take over 10 s more in the air. It also starts the count for the boosted bounce.
  attackHoldedTime = -10;
  if (CameraController* cam = FreeCamera()) cam->ZoomKick(-10);
  movingPlatform.reset();
  if (motor) motor->ForceUnground(0.1f);
  dashDirection = Vec2(0.0f);
}

void PlayerController::CancelStomp() {
  // Unlike a release in StompUpdate, this leaves yVelocity and canAttack as they are.
  isStomping = false;
  isHoldingAttackButton = false;
  if (!IsGrounded() && !isKnocked)
    if (PlayerAnimController* a = anim.get()) a->PlayAnimSmooth("auto", 0.1f);
}

void PlayerController::HandleStompRequest() {
  requestingStompBounce = false;
  yVelocity = jumpForce * 0.6f;
}

// ---- ledges -------------------------------------------------------------------------------------

bool PlayerController::CheckLedgeGrab() {
  // Only a falling bear grabs: a yVelocity of 0 or above is refused.
  if (grabLedge || yVelocity > -std::numeric_limits<float>::min() || grabbedObject || isDiving || isStomping ||
      longJumping || isKnocked)
    return false;
  const float now = Now();
  if (now - lastLedgeGrabTime < 0.25f || now - lastWaterTime < 0.25f || HealthManager::IsPlayerDead()) return false;
  if (!capsule || !motor) return false;

  const Vec3 up = eng::kVec3Up;
  const Vec3 p = Position();
  const Vec3 f = Rotation() * eng::kVec3Forward;
  const int ground = GetGroundLayers();
  eng::RaycastHit top;
  // Looks for a top 0.55 ahead and between 0.2 and 1 above the centre.
  if (!eng::Physics::Raycast(p + f * 0.55f + up, -up, top, 0.8f, ground, eng::QueryTriggers::Ignore)) return false;
  if (glm::dot(top.normal, up) <= 0.5f || top.collider->object().CompareTag(tags::kNoLedgeGrab)) return false;
  // The bear hangs 0.3 below the top. For a top 0.7 above the centre that is 0.4, and the next ray
  // checks at 0.9 that the space over the edge is free.
  const float y0 = top.point.y - 0.3f;
  if (eng::Physics::Raycast(Vec3(p.x, y0 + 0.5f, p.z), f, 0.6f, ground, eng::QueryTriggers::Ignore)) return false;
  const float h = capsule->height, r = capsule->radius;
  eng::Collider* own[] = {capsule.get()};
  // The test capsule is thinner, so a wall just touched does not count, but it reaches lower: with
  // height 2 and radius 0.5 it ends 1.3 below the centre, past the feet at 1. Close to the floor
  // there is no grab.
  if (!eng::Physics::OverlapCapsule(p + up * (h - r) * 0.5f, p - up * (h - r) * 0.55f, r - 0.02f, ground,
                                    eng::QueryTriggers::Ignore, own)
           .empty())
    return false;
  eng::RaycastHit wall;
  if (!eng::Physics::Raycast(Vec3(p.x, y0, p.z), f, wall, 1.0f, ground, eng::QueryTriggers::Ignore)) return false;

  // As a child of the wall's object the anchor is carried along by a moving ledge. A true result
  // leaves it alive until GrabLedge(false) destroys it.
  eng::Object* anchor = eng::World().CreateObject("Grab Ledge Anchor");
  anchor->SetParent(&wall.collider->object());
  anchor->transform().SetPositionAndRotation(Vec3(p.x, y0, p.z), eng::LookRotation(-wall.normal));
  grabLedgeAnchor = anchor;
  return true;
}

void PlayerController::GrabLedge(bool grab) {
  const float now = Now();
  CancelDiving();
  StopVelocity();
  grabLedge = grab;
  yVelocity = 0;
  dir = Vec3(0.0f);
  if (motor) motor->ForceUnground(0.1f);
  dashDirection = Vec2(0.0f);
  doubleJumped = true;
  canAttack = !grab;
  if (grab) {
    if (anim) anim->PlayAnimSmooth("grab_ledge", 0.1f);
    if (sfxController) sfxController->PlayLedgeGrabSound();
  } else {
    // Also called with no ledge held (death, damage, set-position): only an anchor that exists is
    // let go of.
    eng::Object* anchor = grabLedgeAnchor.get();
    // lastLedgeGrabTime is written last, so it still holds the time of the previous call here.
    // Only after more than 0.1 s is parentDir passed on as a dash.
    if (now - lastLedgeGrabTime > 0.1f) {
      if (parentDir != Vec3(0.0f)) SetDash(parentDir);
      if (anchor) anchor->SetParent(nullptr);
    }
    // Destroyed at the end of the frame: the ledge step of this frame still reads it.
    if (anchor) eng::Destroy(anchor);
  }
  lastLedgeGrabTime = now;
}

void PlayerController::GrabLedgeMovement() {
  // GrabLedge zeroes yVelocity, so the jump's speed has to be set after it.
  if (TWKInput::jump()) {
    GrabLedge(false);
    yVelocity = jumpForce;
    if (anim) anim->PlayAnimSmooth("jump", 0.1f);
    if (sfxController) sfxController->PlayJumpSound();
  } else if (TWKInput::attack()) {
    GrabLedge(false);
    yVelocity = 0;
    if (anim) anim->PlayAnimSmooth("falling", 0.1f);
  }
  // Hanging needs the air, a live anchor and the ledge still under it; otherwise let go.
  eng::Object* anchor = grabLedgeAnchor.get();
  bool held = false;
  if (!IsGrounded() && anchor && anchor->activeInHierarchy() && motor) {
    const eng::Transform& at = anchor->transform();
    if (eng::Physics::Raycast(at.position() + at.forward() * 0.55f + eng::kVec3Up, -eng::kVec3Up, 2.0f,
                              GetGroundLayers(), eng::QueryTriggers::Ignore)) {
      // Placed on the anchor at each call, the bear follows a moving ledge.
      motor->MoveCharacter(at.position());
      SetRotation(eng::Yaw(at.forward()));
      held = true;
    }
  }
  if (!held && grabLedge) GrabLedge(false);
}

// ---- climbing -----------------------------------------------------------------------------------

void PlayerController::EnterClimb(Climbable* surface) {
  if (isStomping) return;
  // Asked before ForceUnground can change the answer; a climb begun on the ground is lifted by 0.1
  // at the end.
  const bool grounded = IsGrounded();
  CancelDiving();
  climbSurface = surface;
  ChangePlayerState(PlayerState::Climbing);
  if (surface) SetRotation(eng::Yaw(surface->transform().forward()));
  if (motor) motor->ForceUnground(0.1f);
  dashDirection = Vec2(0.0f);
  dir = Vec3(0.0f);
  // A cooldown left from an earlier climb would end too soon and free the jump; a fresh one blocks
  // it for 0.2 s.
  StopRoutine("JumpClimbCooldown");
  StartRoutine("JumpClimbCooldown");
  if (CameraController* cam = FreeCamera()) cam->CenterCamera();
  if (grounded) SetPosition(GetMotorPosition() + eng::kVec3Up * 0.1f);
}

void PlayerController::ExitClimb(bool isOnTop, bool isJumping) {
  ChangePlayerState(PlayerState::Normal);
  doubleJumped = false;
  yVelocity = 0;
  canAttack = true;
  PlayerAnimController* a = anim.get();
  if (isJumping) {
    if (sfxController) {
      sfxController->PlayClimbSound();
      if (isOnTop) sfxController->PlayLedgeGrabSound();
      else sfxController->PlayJumpSound();
    }
    if (a) a->PlayAnimWithTransition(isOnTop ? "climb_top" : "climb_jump", "auto", 0.5f, 0.1f, 0.1f);
  } else if (a) {
    a->PlayAnimSmooth("auto", 0.1f);
  }
  // Up and forward, over the edge. ClimbingMovement replaces it with a push away from the surface
  // when the player jumps or drops off.
  SetDash(Rotation() * Vec3(0, 6, 3));
  if (Climbable* c = climbSurface.get()) {
    c->ExitClimb();
    climbSurface.reset();
  }
}

void PlayerController::ClimbingMovement() {
  const eng::Vec2 mi = TWKInput::moveInput();
  const Quat rot = Rotation();
  // The forward 1 keeps the player pressed to the surface.
  targetDir = rot * Vec3(mi.x * speed, mi.y * speed, 1);
  yVelocity = targetDir.y;
  if (PlayerAnimController* a = anim.get()) a->PlayAnimSmooth(a->GetAnimSpeed() > 0.1f ? "climbing" : "climbing_idle", 0.2f);
  if (TWKInput::jump() && canJumpClimb) {
    // ExitClimb has to come first: it sets a forward dash, zeroes yVelocity and gives canAttack
    // back, and the next three lines overwrite all of that.
    ExitClimb(false, true);
    SetDash(rot * Vec3(0, 0, -4));
    canAttack = false;
    yVelocity = jumpForce;
  } else if (TWKInput::attack() && canJumpClimb) {
    ExitClimb(false, false);
    SetDash(rot * Vec3(0, 0, -2));
    canAttack = false;
  }
}

eng::Routine PlayerController::JumpClimbCooldown() {
  canJumpClimb = false;
  co_await eng::WaitSeconds(0.2);
  canJumpClimb = true;
}

// ---- carrying -----------------------------------------------------------------------------------

void PlayerController::GrabObject(GrabbableObject* other) {
  // Null means let go. If the held object no longer exists, only the handle is cleared.
  if (other) {
    other->isGrabed = true;
    other->object().setLayer(layers::kCarried);
    HideAttackTrigger();
    grabbedObject = other;
    return;
  }
  if (GrabbableObject* held = grabbedObject.get()) {
    // Undoes the layer change made at the pick-up.
    held->object().setLayer(layers::kGrabbable);
    held->isGrabed = false;
  }
  grabbedObject.reset();
}
