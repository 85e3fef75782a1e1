// Creation, the motor callbacks, ground and air movement, jumps, jump pads and bounces.
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/render/components.h"
#include "engine/ui/graphic.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/health_manager.h"
#include "game/core/keys_manager.h"
#include "game/core/twk_input.h"
#include "game/level/pads/bouncy.h"
#include "game/level/pads/climbable.h"
#include "game/level/grabbable_object.h"
#include "game/level/player_collision_detector.h"
#include "game/level/player_look_point.h"
#include "game/player/player_anim_controller.h"
#include "game/player/player_internal.h"
#include "game/player/player_sound_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

using eng::Quat;
using eng::Vec2;
using eng::Vec3;

TWK_COMPONENT(PlayerController) {
  t.field("motor", &PlayerController::motor);
  t.field("attackTrigger", &PlayerController::attackTrigger);
  t.field("knockCheckLayers", &PlayerController::knockCheckLayers);
  t.field("keysManager", &PlayerController::keysManager);
  t.field("playerMaterial", &PlayerController::playerMaterial);
  t.field("waterSplashFX", &PlayerController::waterSplashFX);
  t.field("waterWaveFX", &PlayerController::waterWaveFX);
  t.field("jumpParticles", &PlayerController::jumpParticles);
  t.field("stompParticles", &PlayerController::stompParticles);
  t.field("runParticles", &PlayerController::runParticles);
  t.field("starParticles", &PlayerController::starParticles);
  t.field("maxOxygen", &PlayerController::maxOxygen);
  t.state("playerState", &PlayerController::playerState);
  t.state("speed", &PlayerController::speed);
  t.state("jumpForce", &PlayerController::jumpForce);
  t.state("gravity", &PlayerController::gravity);
  t.state("dir", &PlayerController::dir);
  t.state("yVelocity", &PlayerController::yVelocity);
  t.state("dashDirection", &PlayerController::dashDirection);
  t.state("isActive", &PlayerController::isActive);
  t.state("isDiving", &PlayerController::isDiving);
  t.state("doubleJumped", &PlayerController::doubleJumped);
  t.state("longJumping", &PlayerController::longJumping);
  t.state("isStomping", &PlayerController::isStomping);
  t.state("grabLedge", &PlayerController::grabLedge);
  t.state("isKnocked", &PlayerController::isKnocked);
  t.state("isAttacking", &PlayerController::isAttacking);
  t.state("inVehicle", &PlayerController::inVehicle);
  t.state("inPlane", &PlayerController::inPlane);
  t.state("oxygen", &PlayerController::oxygen);
  t.state("startPos", &PlayerController::startPos);
  t.routine("AttackCooldown", &PlayerController::AttackCooldown);
  t.routine("JumpClimbCooldown", &PlayerController::JumpClimbCooldown);
  t.routine("DiveCooldown", &PlayerController::DiveCooldown);
  t.routine("KnockAnimation", &PlayerController::KnockAnimation);
  t.method("CancelDiving", &PlayerController::CancelDiving);
  t.method("ResetPos", &PlayerController::ResetPos);
  t.method("ArcadeAnimation", &PlayerController::ArcadeAnimation);
  // Bound to cutscene, zone and cinematic events.
  t.method("EnablePhysics", &PlayerController::EnablePhysics);
  t.method("FreezePlayer", &PlayerController::FreezePlayer);
  t.method("EnableShadow", &PlayerController::EnableShadow);
  t.method("SetInvulnerable", &PlayerController::SetInvulnerable);
  t.method("StopVelocity", &PlayerController::StopVelocity);
  t.method("ResumeLevel", &PlayerController::ResumeLevel);
}

[[maybe_unused]] static const bool kPlayerStatics = [] {
  eng::RegisterStatic("PlayerController", "isMoving", &PlayerController::isMoving);
  eng::RegisterStaticReset("PlayerController", "t", &PlayerController::t);
  eng::RegisterStaticReset("PlayerController", "instance", &PlayerController::instance);
  eng::RegisterStaticReset("PlayerController", "waterBounds", &PlayerController::waterBounds);
  return true;
}();

namespace player_internal {

float Now() { return static_cast<float>(eng::Time::time()); }

float MainCameraYaw() {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return 0;
  const Vec3 f = cam->transform().forward();
  if (f.x * f.x + f.z * f.z < 1e-8f) return 0;
  return eng::Yaw(f);
}

CameraController* FreeCamera() {
  CameraManager* cm = CameraManager::Instance();
  return cm ? cm->playerCameraController.get() : nullptr;
}

bool CameraTooClose() {
  const CameraController* c = FreeCamera();
  return c && c->IsPlayerTooClose();
}

}  // namespace player_internal

using player_internal::Now;

namespace {

Vec3 YawRotate(float yaw, const Vec3& v) { return eng::AngleAxis(yaw, eng::kVec3Up) * v; }

bool IsZero(const Vec2& v) { return v.x == 0 && v.y == 0; }

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void PlayerController::Awake() {
  t = &object();
  instance = this;
  anim = GetComponent<PlayerAnimController>();
  capsule = GetComponent<eng::CapsuleCollider>();
  sfxController = GetComponent<PlayerSoundController>();
  if (!motor) motor = GetComponent<eng::CharacterMotor>();
  if (eng::CharacterMotor* m = motor.get()) m->setController(this);
  ignoredColliders.reserve(5);
  startPos = transform().position();
  startRot = eng::Yaw(transform().forward());
  nextPos = lastPos = lastLastPos = startPos;
}

void PlayerController::Start() {
  if (GameManager* gm = GameManager::instance.get(); gm && gm->playerUI) {
    eng::Transform& ui = gm->playerUI->transform();
    eng::Transform* a = ui.Find(paths::kOxygenAnchor);
    if (a) oxygenIndicatorAnchor = a->object().GetComponent<eng::Animator>();
    // The meter may sit inside its anchor, so that it slides with it.
    eng::Transform* d = ui.Find(paths::kOxygenDisplay);
    if (!d && a) d = a->Find(paths::kOxygenDisplay);
    if (d) {
      oxygenIndicator = d->object().GetComponent<eng::UIImage>();
      if (oxygenIndicator) oxygenIndicator->fillAmount = 1;
    }
  }
  ChangePlayerState(PlayerState::Normal);
  oxygen = maxOxygen;
  if (anim) anim->PlayAnim("idle");
  const int character = eng::World().NameToLayer("Character");
  if (character >= 0) IgnoreLayer(character, false);
  waterBounds = eng::Bounds(Vec3(0.0f), Vec3(0.0f));
  isInvulnerable = GameManager::currentLevel == scenes::kHub;
  damageTicks = 5;
  HideAttackTrigger();
  nextIdleAnim = static_cast<float>(eng::Random::Range(30, 100)) / 10.0f;
  if (eng::Transform* s = transform().Find(paths::kPlayerShadow)) {
    shadow = &s->object();
    s->object().SetParent(nullptr);
  }
  headLookPoints.clear();
  for (PlayerLookPoint* p : eng::World().FindObjectsOfType<PlayerLookPoint>()) headLookPoints.emplace_back(p);
  if (playerMaterial) playerMaterial->setColor(eng::Color::White());
}

void PlayerController::Update() {
  const Vec2 mi = TWKInput::moveInput();
  if (mi == Vec2(0.0f) && playerState == PlayerState::Normal && IsGrounded()) isMoving = isAttacking;
  else isMoving = true;
  UpdatePresentation();
}

// ---- states -------------------------------------------------------------------------------------

void PlayerController::ChangePlayerState(PlayerState newState) {
  playerState = newState;
  switch (newState) {
    case PlayerState::Normal: gravity = 25; speed = 9; jumpForce = 10; break;
    case PlayerState::Swimming: gravity = 0; speed = 5; jumpForce = 10; break;
    case PlayerState::Underwater: gravity = 5; speed = 5; jumpForce = 5; break;
    case PlayerState::Climbing: gravity = 0; speed = 4; jumpForce = 10; break;
  }
}

// ---- motor callbacks ----------------------------------------------------------------------------

void PlayerController::BeforeCharacterUpdate(float) {}

void PlayerController::PostGroundingUpdate(float) {
  eng::CharacterMotor* m = motor.get();
  if (!m) return;
  const bool now = m->groundingStatus().isStableOnGround;
  const bool was = m->lastGroundingStatus().isStableOnGround;
  if (now && !was) OnLanded();
  else if (!now && was) OnLeaveGround();
}

void PlayerController::UpdateRotation(Quat& currentRotation, float deltaTime) {
  if (TWKInput::moveInput() == Vec2(0.0f)) return;
  if (playerState == PlayerState::Climbing || grabLedge || isKnocked) return;
  if (isDiving && IsZero(dashDirection)) return;
  if (targetDir.x == 0 && targetDir.z == 0) return;
  const float yaw = std::atan2(targetDir.x, targetDir.z) * eng::kRad2Deg;
  const float rate = longJumping ? kTuning.longJumpTurnRate : kTuning.turnRate;
  currentRotation = eng::RotateTowards(currentRotation, eng::AngleAxis(yaw, eng::kVec3Up), rate * deltaTime);
}

void PlayerController::UpdateVelocity(Vec3& currentVelocity, float deltaTime) {
  if (inVehicle || inPlane || !isActive) return;
  eng::CharacterMotor* m = motor.get();
  if (!m) return;
  const Vec3 incoming = currentVelocity;
  const float now = Now();
  PruneIgnored();

  switch (playerState) {
    case PlayerState::Normal:
      if (m->IsStableOnGround()) GroundedMovement();
      else AirMovement();
      if (grabLedge) GrabLedgeMovement();
      break;
    case PlayerState::Swimming: SwimmingMovement(); break;
    case PlayerState::Underwater: UnderwaterMovement(); break;
    case PlayerState::Climbing: ClimbingMovement(); break;
  }

  if (grabLedge && playerState != PlayerState::Normal) GrabLedge(false);
  if (grabLedge) {
    // Hanging: no motion; the presses stay latched for the next ledge step.
    currentVelocity = Vec3(0.0f);
    return;
  }

  if (playerState != PlayerState::Climbing && !isDiving && !isKnocked) {
    const Vec2 mi = TWKInput::moveInput();
    targetDir = YawRotate(player_internal::MainCameraYaw(), Vec3(mi.x * speed, yVelocity, mi.y * speed));
  } else if (isDiving || isKnocked) {
    targetDir = Vec3(dashDirection.x, yVelocity, dashDirection.y);
  }

  dir = targetDir;
  AirSlide();

  const bool inWater = IsInWater();
  if (glm::dot(dashDirection, dashDirection) > 0.1f) {
    const Vec2 h(dir.x, dir.z);
    if (!IsZero(h) && !IsZero(dashDirection)) {
      const float angle = eng::Angle(Vec3(h.x, 0, h.y), Vec3(dashDirection.x, 0, dashDirection.y));
      if (angle > 90.0f) {
        if (now > canDashTime) {
          const float k = eng::Clamp(deltaTime * glm::length(h) / glm::length(dashDirection), 0.0f, 1.0f);
          dashDirection = eng::Lerp(dashDirection, Vec2(0.0f), k);
        } else {
          dir = Vec3(0, yVelocity, 0);
        }
      }
    }
    if (!isDiving) {
      dir.x += dashDirection.x;
      dir.z += dashDirection.y;
    }
    if (inWater) dashDirection = eng::MoveTowards(dashDirection, Vec2(0.0f), 4 * deltaTime);
    bool clearSmall = true;
    if (isDiving) {
      if (m->IsStableOnGround())
        dashDirection = eng::MoveTowards(dashDirection, Vec2(0.0f), (IsInHoney() ? 30.0f : 12.0f) * deltaTime);
    } else if (m->IsStableOnGround() && yVelocity < std::numeric_limits<float>::min()) {
      dashDirection = Vec2(0.0f);
      clearSmall = false;
    }
    if (clearSmall && glm::dot(dashDirection, dashDirection) < 1) dashDirection = Vec2(0.0f);
  }

  if (isOnIce) dir = lastDir + (dir - lastDir) * kTuning.iceBlend + slopeDir * kTuning.iceSlopePush;
  if (IsInHoney()) dir *= 0.2f;
  if (isDiving) DiveMovement();
  KnockbackCheck();
  if (inWater) {
    dir.x += waterMovement.x;
    dir.z += waterMovement.y;
  }

  const GameManager* gm = GameManager::instance.get();
  const bool arcade = gm && gm->isArcade;
  if (Position().y < (arcade ? kTuning.arcadeFallLimit : kTuning.fallLimit) && !HealthManager::IsPlayerDead()) {
    if (arcade) {
      if (HealthManager* hm = HealthManager::instance.get()) hm->Death();
    } else {
      ResetPos();
    }
  }

  if (grabbedObject && (TWKInput::attack() || playerState != PlayerState::Normal)) {
    GrabObject(nullptr);
    StartRoutine(DiveCooldown());
  }
  UpdateAttackHolding();
  TWKInput::setJump(false);
  TWKInput::setAttack(false);
  TWKInput::setAttackReleased(false);

  lastDir = incoming;
  currentVelocity = dir;
  nextPos = Position() + dir * deltaTime;
  if (yVelocity > 0) m->ForceUnground(0.1f);
}

void PlayerController::AfterCharacterUpdate(float deltaTime) {
  const Vec3 p = Position();
  if (deltaTime > 0) parentDir = (p - lastPos) / deltaTime - dir;
  lastLastPos = lastPos;
  lastPos = p;
}

bool PlayerController::IsColliderValidForCollisions(eng::Collider& c) {
  if (ignoredColliders.empty()) return true;
  for (const auto& h : ignoredColliders)
    if (h.get() == &c) return false;
  return true;
}

void PlayerController::OnGroundHit(eng::Collider& c, const Vec3& normal, const Vec3&, eng::HitStabilityReport&) {
  eng::Object& o = c.object();
  isOnIce = o.CompareTag(tags::kIce);
  if (o.layer() == layers::kMovingPlatform) movingPlatform = o.root()->GetComponent<eng::Rigidbody>();
  else movingPlatform.reset();
  if ((isDiving || isOnIce) && playerState == PlayerState::Normal && normal.y < 0.995f) {
    const float angle = std::min(eng::Angle(normal, eng::kVec3Up), 25.0f);
    slopeDir = Vec3(normal.x, 0, normal.z) * angle;
  } else {
    slopeDir = Vec3(0.0f);
  }
  groundNormal = normal;
  groundObj = &o;
  for (const auto& comp : o.components())
    if (comp->alive())
      if (auto* d = dynamic_cast<IPlayerCollisionDetector*>(comp.get())) d->OnPlayerCollision();
  if (eng::Rigidbody* rb = o.GetComponent<eng::Rigidbody>(); rb && !rb->isKinematic) {
    const bool landing = motor && !motor->lastGroundingStatus().foundAnyGround;
    rb->AddForceAtPosition(Vec3(0, landing ? kTuning.landingPush : kTuning.groundPush, 0), Position());
  }
}

// ---- ground and air -----------------------------------------------------------------------------

void PlayerController::GroundedMovement() {
  PlayerAnimController* a = anim.get();
  if (a) {
    const std::string& s = a->GetState();
    const bool idle = s == "idle" || s.rfind("idle_anim", 0) == 0;
    if (idle && a->GetAnimSpeed() > 0.1f) a->PlayAnimSmooth("run", 0.2f);
    else if (s == "run" && a->GetAnimSpeed() < 0.1f) a->PlayAnimSmooth("idle", 0.2f);
    else if (s == "long_jump") a->PlayAnimSmooth("auto", 0.2f);
  }
  canAttack = true;
  if (TWKInput::attack() && !isAttacking && !isKnocked && !isDiving) StartRoutine("AttackCooldown");

  const float now = Now();
  const bool requested =
      TWKInput::jump() || (now - TWKInput::lastJumpPress < 0.2f && TWKInput::ListenToInput());
  // A landing less than 1.5 steps old refuses the jump: the motor has not settled on the ground yet.
  const bool refused = isKnocked || now - lastAirTime <= 1.5f * eng::Time::fixedDeltaTime();
  if (!requested || refused) {
    yVelocity = 0;
  } else if (isDiving) {
    DoubleJump();
  } else if (!TryLongJump()) {
    NormalJump();
  }

  if (requestingStompBounce) HandleStompRequest();
  if (isDiving && !IsZero(dashDirection) && glm::dot(dashDirection, dashDirection) < 1000)
    dashDirection += Vec2(slopeDir.x, slopeDir.z) * 0.05f;
  if (a && a->GetState() == "falling") a->PlayAnimWithTransition("landing", "auto", 0.1f, 0, 0.2f);
}

void PlayerController::AirMovement() {
  PlayerAnimController* a = anim.get();
  if (a && CanPlayFallingAnim()) a->PlayAnimSmooth("falling", 0.2f);

  const float now = Now();
  if (TWKInput::jump() && !doubleJumped && !grabLedge && !isKnocked && !isStomping) {
    if (now - lastGroundedTime < coyoteThreshold && a && a->GetState() == "falling") {
      if (!TryLongJump()) NormalJump();
    } else {
      DoubleJump();
    }
  }

  if (jumpedOnEnemy) {
    StompHit();
    jumpedOnEnemy = false;
    doubleJumped = false;
    yVelocity = jumpForce;
    if (!isDiving && a) a->PlayAnimSmooth("jump", 0.1f);
  }

  CheckDiveStart();
  StompUpdate();

  eng::RaycastHit hit;
  if (eng::Physics::Raycast(Position(), -eng::kVec3Up, hit, 1.0f, eng::kAllLayers))
    if (Bouncy* b = hit.collider->object().GetComponent<Bouncy>()) b->Bounce();

  if (CheckLedgeGrab()) {
    GrabLedge(true);
    if (eng::Object* anchor = grabLedgeAnchor.get()) {
      motor->MoveCharacter(anchor->transform().position());
      SetRotation(eng::Yaw(anchor->transform().forward()));
    }
  }

  if (!grabLedge && yVelocity > kTuning.terminalSpeed) yVelocity -= gravity * eng::Time::deltaTime();

  // Triggers overhead (coins, zones) are no ceiling.
  if (yVelocity > 0 &&
      eng::Physics::Raycast(nextPos, eng::kVec3Up, 0.95f, GetGroundLayers(), eng::QueryTriggers::Ignore))
    yVelocity = 0;
}

void PlayerController::AirSlide() {
  if (playerState != PlayerState::Normal || yVelocity > 0 || !motor || motor->IsStableOnGround() || !capsule) return;
  const int mask = motor->collidableLayers & ~motor->stableGroundLayers;
  if (mask == 0) return;
  eng::RaycastHit hit;
  if (eng::Physics::SphereCast(Position(), capsule->radius - 0.01f, -eng::kVec3Up, hit, capsule->height, mask,
                               eng::QueryTriggers::Ignore))
    dir += Vec3(hit.normal.x * 10, yVelocity, hit.normal.z * 10);
}

bool PlayerController::CanPlayFallingAnim() const {
  if (longJumping || isDiving || isStomping || grabLedge || isKnocked) return false;
  if (!anim) return true;
  const std::string& s = anim->GetState();
  return s != "jump" && s != "jump_pad" && s != "double_jump" && s != "dive_flip" && s != "climb_jump" &&
         s != "climb_top";
}

// ---- jumps --------------------------------------------------------------------------------------

void PlayerController::NormalJump() {
  motor->ForceUnground(0.1f);
  dashDirection = Vec2(0.0f);
  yVelocity = std::max({0.0f, static_cast<float>(jumpForce), GetParentDir().y + jumpForce});
  if (anim) anim->PlayAnimSmooth("jump", 0.2f);
  if (sfxController) sfxController->PlayJumpSound();
  JumpEffect();
  if (isOnIce) SetDash(Vec3(dir.x * 0.5f, dir.y * 0.5f + jumpForce, dir.z * 0.5f));
}

void PlayerController::DoubleJump() {
  const bool airDive = isDiving && !IsGrounded();
  const float lift = airDive ? jumpForce * 0.4f : static_cast<float>(jumpForce);
  yVelocity = yVelocity < lift ? lift : yVelocity + 2;
  doubleJumped = true;
  if (anim) {
    anim->PlayAnimWithTransition("double_jump", "falling", 0.6f, 0.1f, 0.3f);
    anim->LockLocalRotation(0.7f);
  }
  if (isDiving) {
    SetDash(Vec3(dir.x * 0.5f, yVelocity, dir.z * 0.5f));
    CancelDiving();
  }
  JumpEffect();
  if (sfxController) sfxController->PlayDoubleJumpSound();
  TWKInput::lastJumpPress = -1;
}

bool PlayerController::TryLongJump() {
  const float now = Now();
  const bool attack = isAttacking || (TWKInput::lastAttackPress >= 0 && now - TWKInput::lastAttackPress < 0.2f);
  const Vec2 mi = TWKInput::moveInput();
  if (!attack || glm::dot(mi, mi) <= 0.5f || isDiving) return false;
  const Quat rot = Rotation();
  if (eng::Physics::Raycast(Position(), rot * eng::kVec3Forward, 0.7f, GetGroundLayers(), eng::QueryTriggers::Ignore))
    return false;
  SetDash(rot * Vec3(0, jumpForce * 1.1f, speed * 1.6f), 0.5f);
  SetLongJumping();
  if (sfxController) sfxController->PlayLongJumpSound();
  JumpEffect();
  return true;
}

void PlayerController::SetLongJumping() {
  if (motor) motor->ForceUnground(0.1f);
  isAttacking = false;
  canAttack = false;
  doubleJumped = true;
  longJumping = true;
  if (anim) anim->PlayAnimSmooth("long_jump", 0.2f);
  StopRoutine("AttackCooldown");
  HideAttackTrigger();
}

void PlayerController::JumpEffect() {
  SpawnEffect(jumpParticles, Position() - eng::kVec3Up * 0.8f, eng::Euler(90, 0, 0));
}

// ---- landing and leaving ------------------------------------------------------------------------

void PlayerController::OnLanded() {
  const float now = Now();
  yVelocity = 0;
  lastDir.y = 0;
  doubleJumped = false;
  longJumping = false;
  // A head landing seen in the air step only: one left over would bounce a later take-off.
  jumpedOnEnemy = false;
  PlayerAnimController* a = anim.get();
  if (now - lastGroundedTime > 0.45f) {
    if (!IsInWater()) {
      JumpEffect();
      if (sfxController) sfxController->PlayFootstepSound(false);
      if (!isDiving && !isKnocked && a) a->PlayAnimWithTransition("landing", "auto", 0.1f, 0, 0.2f);
    }
    StompHit();
  } else if (!isDiving && !isKnocked && !IsInWater() && a) {
    a->PlayAnimSmooth("auto", 0.1f);
  }
  if (playerState == PlayerState::Climbing) {
    ExitClimb(false, false);
    StopVelocity();
  }
  if (attackHoldedTime > stompBoostThreshold) isHoldingAttackButton = false;
  lastAirTime = now;
}

void PlayerController::OnLeaveGround() {
  isOnIce = false;
  lastGroundedTime = Now();
  groundObj.reset();
  const Vec3 pd = GetParentDir();
  if (pd != Vec3(0.0f) && !longJumping && !(anim && anim->GetState() == "jump_pad")) {
    motor->ForceUnground(0.1f);
    dashDirection = Vec2(pd.x, pd.z);
  }
}

// ---- movement operations ------------------------------------------------------------------------

void PlayerController::SetDash(const Vec3& newDir) {
  if (motor) motor->ForceUnground(0.1f);
  dashDirection = Vec2(newDir.x, newDir.z);
  if (std::fabs(newDir.y) > 0.1f) yVelocity = newDir.y;
}

void PlayerController::SetDash(const Vec3& newDir, float forceDashTime) {
  SetDash(newDir);
  canDashTime = Now() + forceDashTime;
}

void PlayerController::SetNotGrounded() {
  if (motor) motor->ForceUnground(0.1f);
}

void PlayerController::JumpPad(const Vec3& jumpDir) {
  canAttack = true;
  doubleJumped = false;
  object().SetParent(nullptr);
  StompHit();
  isHoldingAttackButton = false;
  SetPosition(GetMotorPosition() + eng::kVec3Up * 0.2f);
  CancelDiving();
  SetDash(jumpDir);
  if (anim) {
    anim->PlayAnimWithTransition("jump_pad", "falling", 1.4f, 0.2f, 0.3f);
    anim->LockLocalRotation(1.5f);
  }
}

void PlayerController::Bounce() {
  if (isStomping) {
    StompHit();
    isHoldingAttackButton = false;
    attackHoldedTime = 0;
    yVelocity = 30;
    requestingStompBounce = false;
  } else {
    yVelocity = std::min(std::fabs(yVelocity) * 1.1f, 30.0f);
  }
  doubleJumped = false;
  canAttack = true;
}

Vec3 PlayerController::GetParentDir() const { return movingPlatform ? parentDir : Vec3(0.0f); }

int PlayerController::GetGroundLayers() const { return motor ? motor->stableGroundLayers : eng::kAllLayers; }

float PlayerController::GetGroundDist() const {
  if (!capsule) return 50;
  eng::RaycastHit hit;
  if (eng::Physics::SphereCast(transform().position(), capsule->radius - 0.01f, -eng::kVec3Up, hit, 50.0f,
                               GetGroundLayers(), eng::QueryTriggers::Ignore))
    return hit.distance;
  return 50;
}

eng::Object* PlayerController::GetGroundObject() const {
  if (!capsule) return nullptr;
  eng::RaycastHit hit;
  if (eng::Physics::SphereCast(GetMotorPosition(), capsule->radius - 0.01f, -eng::kVec3Up, hit,
                               capsule->height * 0.51f, GetGroundLayers(), eng::QueryTriggers::Ignore))
    return &hit.collider->object();
  return nullptr;
}

bool PlayerController::IsGrounded() const { return motor && motor->IsStableOnGround(); }
bool PlayerController::IsAlmostGrounded() const { return motor && motor->groundingStatus().foundAnyGround; }
bool PlayerController::IsInHoney() const { return Now() < honeyTime + 0.1f; }

// ---- helpers ------------------------------------------------------------------------------------

void PlayerController::PruneIgnored() {
  std::erase_if(ignoredColliders, [](const eng::Handle<eng::Collider>& h) { return !h; });
}

eng::Object* PlayerController::SpawnEffect(const std::string& templateName, const Vec3& pos, const Quat& rot) const {
  if (templateName.empty()) return nullptr;
  return eng::World().Instantiate(templateName, pos, rot);
}

Vec3 PlayerController::Position() const { return motor ? motor->transientPosition() : transform().position(); }
Quat PlayerController::Rotation() const { return motor ? motor->transientRotation() : transform().rotation(); }
Vec3 PlayerController::GetMotorPosition() const { return Position(); }

void PlayerController::HideAttackTrigger() {
  if (eng::Object* o = attackTrigger.get()) o->SetActive(false);
}
void PlayerController::ShowAttackTrigger() {
  if (eng::Object* o = attackTrigger.get()) o->SetActive(true);
}
