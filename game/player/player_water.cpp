// The player in water: entering and leaving a volume, the surface refresh, swimming on the
// surface, diving under it, and the oxygen meter.
#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/core/health_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"
#include "game/level/water/water_controller.h"
#include "game/player/player_anim_controller.h"
#include "game/player/player_controller.h"
#include "game/player/player_internal.h"
#include "game/player/player_sound_controller.h"

#include <algorithm>
#include <limits>

using eng::Vec2;
using eng::Vec3;

using player_internal::Now;

namespace {
// The smallest positive normal float: "< kTiny" lets exactly 0 through, as well as anything
// negative.
constexpr float kTiny = std::numeric_limits<float>::min();

// A ceiling less than a unit above the bear's centre: no room to float at the surface.
template <class Mask>
bool RoofWithinAUnit(const Vec3& p, Mask groundLayers) {
  return eng::Physics::Raycast(p, eng::kVec3Up, 1.0f, groundLayers, eng::QueryTriggers::Ignore);
}

// Without a collider the box has no size, so its top is the height of the object itself.
eng::Bounds VolumeBounds(eng::Object& water) {
  if (const eng::Collider* c = water.GetComponent<eng::Collider>()) return c->bounds();
  return eng::Bounds(water.transform().position(), Vec3(0.0f));
}
}  // namespace

void PlayerController::ShowUnderwaterEffect(bool show) {
  // The effect is found by its place among the children; reordering them would switch something
  // else.
  if (object().childCount() > 3) object().child(3)->SetActive(show);
}

void PlayerController::ShowOxygen() {
  if (eng::UIImage* m = oxygenIndicator.get()) m->fillAmount = maxOxygen > 0 ? oxygen / maxOxygen : 0.0f;
}

// A volume means entering, null means leaving. Both branches set the state first and then share
// the tail, which asks IsInWater about the new state.
void PlayerController::SetWaterObject(eng::Object* water) {
  const float now = Now();
  PlayerAnimController* a = anim.get();
  if (water) {
    waterBounds = VolumeBounds(*water);
    const WaterController* wc = water->GetComponent<WaterController>();
    waterMovement = wc ? wc->swimMovement : Vec2(0.0f);
    waterLevel = waterBounds.Top();
    oxygen = maxOxygen;
    ShowOxygen();
    dashDirection *= 0.5f;
    if (!isStomping && a) a->PlayAnimSmooth("swim", 0.1f);
    const Vec3 p = Position();
    if (yVelocity < -10) SpawnEffect(waterSplashFX, Vec3(p.x, waterLevel + 0.01f, p.z), eng::kQuatIdentity);
    // Diving or stomping in, or coming up from below, goes straight under.
    if ((isDiving && CanGoUnderwater()) || !(lastLastPos.y > waterLevel - 0.1f) || isStomping) {
      // With the surface at 10, an earlier height of 9.8 counts as coming from below, while 10.5
      // floats unless the bear dives or stomps.
      ChangePlayerState(PlayerState::Underwater);
      ShowUnderwaterEffect(true);
    } else {
      ChangePlayerState(PlayerState::Swimming);
      yVelocity = 0;
      SetPosition(Vec3(p.x, waterLevel, p.z));
    }
    // For one second a jump in SwimmingMovement needs the stick nearly free (squared length under
    // 0.8), so a jump pressed while running in does not leave the water at once.
    waterJumpTime = now + 1;
    SetNotGrounded();
  } else {
    // Asked before the state goes back to Normal; afterwards the answer would be lost for the
    // animation check below.
    const bool wasIn = IsInWater();
    ChangePlayerState(PlayerState::Normal);
    if (glm::dot(waterMovement, waterMovement) > 1) {
      // The current is a flat vector, its y being world z; the vertical part keeps the bear's own
      // speed.
      const Vec3 push(waterMovement.x, yVelocity, waterMovement.y);
      // Swept out sideways below the surface: steering cannot bleed it at once.
      if (!(Position().y > waterLevel)) SetDash(push, 0.3f);
      else SetDash(push);
    }
    ShowUnderwaterEffect(false);
    if (wasIn && a && CanPlayFallingAnim()) a->PlayAnimSmooth("auto", 0.1f);
    waterBounds = eng::Bounds(Vec3(0.0f), Vec3(0.0f));
    waterMovement = Vec2(0.0f);
  }
  CancelDiving();
  // In water there is no attack and the double jump counts as spent; leaving gives both back.
  canAttack = !IsInWater();
  doubleJumped = IsInWater();
  if (GameManager::currentLevel != scenes::kHub)
    if (eng::Animator* meter = oxygenIndicatorAnchor.get(); meter && meter->HasParameter("active"))
      meter->SetBool("active", IsInWater());
  lastWaterObject = water;
  lastWaterTime = now;
  if (a) a->SetAnimatorPlaybackSpeed(1);
}

void PlayerController::UpdateWaterObject(eng::Object* water) {
  if (!water) return;
  // Read again so that the surface level follows a volume that moves or changes size.
  waterBounds = VolumeBounds(*water);
  waterLevel = waterBounds.Top();
  const Vec3 p = Position();
  eng::CharacterMotor* m = motor.get();
  if (RoofWithinAUnit(p, GetGroundLayers())) {
    ChangePlayerState(PlayerState::Underwater);
    ShowUnderwaterEffect(true);
  } else if (playerState == PlayerState::Swimming && yVelocity < kTiny && m && !m->IsStableOnGround()) {
    // Holds a floating bear on the surface. A rising one is left alone, or its jump out would be
    // pulled back, and so is one standing on ground.
    m->MoveCharacter(Vec3(p.x, waterLevel, p.z));
  }
  lastWaterObject = water;
}

// Sweeps a sphere slightly slimmer than the capsule, 0.49 for a radius of 0.5, down 1.5 units;
// ground within that distance means the water is too shallow to dive.
bool PlayerController::CanGoUnderwater() const {
  const eng::CapsuleCollider* c = capsule.get();
  const float radius = (c ? c->radius : 0.5f) - 0.01f;
  eng::RaycastHit hit;
  return !eng::Physics::SphereCast(Position(), radius, -eng::kVec3Up, hit, 1.5f, GetGroundLayers(),
                                   eng::QueryTriggers::Ignore);
}

void PlayerController::SwimStrokeSpeed() {
  PlayerAnimController* a = anim.get();
  // An animation speed of 0 still strokes at 0.4, and 1 gives the full speed.
  if (a && a->GetState() == "swim") a->SetAnimatorPlaybackSpeed(a->GetAnimSpeed() * 0.6f + 0.4f);
}

void PlayerController::SwimmingMovement() {
  const float now = Now();
  const float dt = eng::Time::deltaTime();
  SwimStrokeSpeed();
  const Vec2 raw = TWKInput::rawMoveInput;
  // Swimming under a roof takes the bear under, in still water too (whose surface never refreshes).
  if (RoofWithinAUnit(Position(), GetGroundLayers())) {
    ChangePlayerState(PlayerState::Underwater);
    ShowUnderwaterEffect(true);
    lastWaterTime = now;
  } else if (TWKInput::attack() && CanGoUnderwater()) {
    ChangePlayerState(PlayerState::Underwater);
    ShowUnderwaterEffect(true);
    lastWaterTime = now;
  } else if (TWKInput::jump() && (now > waterJumpTime || glm::dot(raw, raw) < 0.8f)) {
    // With no gravity the bear rises out of the volume, whose exit brings back the ground rules.
    yVelocity = jumpForce;
    if (PlayerAnimController* a = anim.get()) a->PlayAnimSmooth("jump", 0.1f);
    doubleJumped = false;
    lastWaterTime = now;
  }
  if (oxygen < maxOxygen) {
    // Air returns eight times as fast as it is used: 16 seconds of diving are refilled in 2.
    oxygen = std::min(oxygen + 8 * dt, maxOxygen);
    ShowOxygen();
  }
  if (now > nextWaveTime) {
    const Vec2 mi = TWKInput::moveInput();
    // A wave every 0.1 s while moving (input longer than about 0.71), otherwise every 0.5 s.
    nextWaveTime = now + (glm::dot(mi, mi) > 0.5f ? 0.1f : 0.5f);
    const Vec3 p = Position();
    SpawnEffect(waterWaveFX, Vec3(p.x, waterLevel + 0.05f, p.z), eng::Euler(90, eng::Yaw(transform().forward()), 0));
  }
}

void PlayerController::UnderwaterMovement() {
  const float dt = eng::Time::deltaTime();
  SwimStrokeSpeed();
  if (!isInvulnerable) oxygen -= dt;
  eng::CharacterMotor* m = motor.get();
  // Standing on the bottom also ends a stomp; elsewhere the bear sinks ever faster, up to 5
  // units/s.
  if (m && m->IsStableOnGround()) {
    yVelocity = 0;
    StompHit();
  } else {
    yVelocity = std::max(yVelocity - 5 * dt, -5.0f);
  }
  if (TWKInput::jump()) {
    // Set after the sinking step, so the stroke replaces the downward speed instead of adding to
    // it.
    yVelocity = jumpForce;
    if (PlayerAnimController* a = anim.get()) {
      a->PlayAnimWithTransition("swim_up", "swim", 0.4f, 0, 0.1f);
      a->SetAnimatorPlaybackSpeed(1);
    }
    if (sfxController) sfxController->PlaySwimSound();
  }
  const Vec3 p = Position();
  // The 0.1 margin keeps a bear right at the surface from changing state; beyond it the rise is
  // stopped and the bear put back on the surface.
  if (p.y > waterLevel + 0.1f) {
    ChangePlayerState(PlayerState::Swimming);
    yVelocity = 0;
    SetPosition(Vec3(p.x, waterLevel, p.z));
    ShowUnderwaterEffect(false);
  }
  const CinematicManager* cm = CinematicManager::instance.get();
  // A running cinematic holds back only the lost heart. Oxygen goes on falling below 0, and the
  // first step afterwards takes one heart, however long it lasted.
  if (oxygen < kTiny && !isInvulnerable && !(cm && cm->isRunning)) {
    // Every further 5 s without air costs another heart.
    if (HealthManager* h = HealthManager::instance.get()) h->DecreaseHealth();
    oxygen = 5;
    if (sfxController) sfxController->PlayDrowningSound();
  }
  StompUpdate();
  // Handled after StompUpdate and cleared at once, so one request gives one bounce, which replaces
  // any sinking or stroke speed set above.
  if (requestingStompBounce) {
    requestingStompBounce = false;
    yVelocity = jumpForce * 0.6f;
  }
  ShowOxygen();
}
