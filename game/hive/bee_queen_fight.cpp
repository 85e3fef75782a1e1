/*
 * Runs the fight as nested coroutines: AttackLoop awaits one attack at a time, and each attack
 * awaits Move for its flights. The routines set positions directly but only choose a target
 * rotation, which Update eases toward every frame. Height comes from the player and facing from
 * the progress of the fight camera, so she keeps up with the climb without a path of her own.
 * Start must have stored the start position and the laser's local position before the attacks use
 * them.
 */
#include "game/hive/bee_queen_fight.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/camera/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/hive/hive_fight_camera.h"
#include "game/player/player_controller.h"

#include <cmath>

TWK_COMPONENT(BeeQueenFight) {
  t.field("destroyPlatform", &BeeQueenFight::destroyPlatform)
      .field("targetAnimation", &BeeQueenFight::targetAnimation)
      .field("fightCameraController", &BeeQueenFight::fightCameraController)
      .field("platformsHolder", &BeeQueenFight::platformsHolder)
      .field("laser", &BeeQueenFight::laser)
      .field("groundLayerMask", &BeeQueenFight::groundLayerMask);
  t.state("activated", &BeeQueenFight::activated)
      .state("paused", &BeeQueenFight::paused)
      .state("attackCount", &BeeQueenFight::attackCount)
      .state("startPos", &BeeQueenFight::startPos);
  t.method("StartFight", &BeeQueenFight::StartFight)
      .method("KnockbackPlayer", &BeeQueenFight::KnockbackPlayer)
      .method("PauseBoss", &BeeQueenFight::PauseBoss)
      .method("ResumeBoss", &BeeQueenFight::ResumeBoss);
}

using eng::Vec3;

void BeeQueenFight::Start() {
  if (PlayerController* p = PlayerController::instance.get()) target = &p->object();
  if (transform().childCount() > 0) anim = transform().GetChild(0)->object().GetComponent<eng::Animator>();
  if (eng::Animator* a = anim.get()) a->setEnabled(false);
  startPos = transform().position();
  if (eng::Object* l = laser.get()) {
    laserStartPos = l->transform().localPosition();
    l->SetActive(false);
  }
  // Shown by the ascent's camera when it starts; a fight started earlier in this frame stays.
  if (!activated) object().SetActive(false);
}

float BeeQueenFight::CameraT() const {
  const HiveFightCamera* cam = fightCameraController.get();
  return cam ? cam->t : 0.0f;
}

float BeeQueenFight::CameraLength() const {
  const HiveFightCamera* cam = fightCameraController.get();
  return cam ? cam->length : 0.0f;
}

// Length times progress is taken as an angle in radians round the axis. If the product is 1.571,
// that is 90 degrees and the yaw is 180 - 90 = 90; an offset of 30 makes it 60.
eng::Quat BeeQueenFight::FacingYaw(float offsetDegrees) const {
  return eng::Euler(0, 180 - (CameraLength() * CameraT() * eng::kRad2Deg + offsetDegrees), 0);
}

// The axis is fixed by where she stood in Start; only the height follows the player, or stays her
// own when there is none.
Vec3 BeeQueenFight::Centre() const {
  const eng::Object* p = target.get();
  return Vec3(startPos.x, p ? p->transform().position().y : transform().position().y, startPos.z);
}

void BeeQueenFight::StartFight() {
  // A second call would start a second AttackLoop, and both would move her at once.
  if (started_) return;
  started_ = true;
  // Also keeps Start from hiding her when the fight begins before Start has run.
  activated = true;
  if (eng::Animator* a = anim.get()) a->setEnabled(true);
  StartRoutine(AttackLoop());
  if (GameManager* gm = GameManager::instance.get()) gm->ShowBossName(kName, 0.5f);
}

void BeeQueenFight::Update() {
  if (!activated || paused) return;
  transform().setRotation(eng::Lerp(transform().rotation(), targetRot, eng::Clamp01(kTurnRate * eng::Time::deltaTime())));
}

// Start and goal are fixed when the move begins, so a moving target is not followed. The fraction
// is elapsed over duration; squared, it starts slowly and speeds up, so halfway through the time
// she has covered a quarter of the way. The clamp makes the last step end exactly on the goal. A
// duration of zero moves nothing.
eng::Routine BeeQueenFight::Move(Vec3 goal, float duration, bool squared) {
  const Vec3 from = transform().position();
  for (float elapsed = 0; elapsed < duration;) {
    elapsed += eng::Time::deltaTime();
    float f = 1 - (duration - elapsed) / duration;
    if (squared) f *= f;
    transform().setPosition(from + (goal - from) * eng::Clamp01(f));
    co_await eng::NextFrame();
  }
}

eng::Routine BeeQueenFight::AttackLoop() {
  transform().setPosition(transform().position() + Vec3(0, kLift, 0));
  co_await StartRoutine(Move(startPos, 1.5f, false));
  co_await eng::WaitSeconds(0.5);
  // Tested only between attacks, so an attack under way runs to its end even when she is paused or
  // the camera passes the limit.
  while (!paused && CameraT() < kAttackUntil) {
    co_await eng::WaitSeconds(1);
    // Counts 0 and 1 are charges, 2 is the laser, 3 and 4 are charges again.
    if (attackCount % 3 == 2) co_await StartRoutine(LaserAttack());
    else co_await StartRoutine(PlatformCharge());
    ++attackCount;
  }
  co_await StartRoutine(Move(startPos, 0.5f, false));
}

eng::Routine BeeQueenFight::PlatformCharge() {
  co_await StartRoutine(Move(Centre() + Vec3(0, kChargeRise, 0), 0.5f, false));
  PlayerController* player = PlayerController::instance.get();
  // Aims one direction vector ahead of the player, so the platform picked tends to be the next
  // one, not the one underfoot.
  const Vec3 aim = player ? player->transform().position() + player->GetDir() : Centre();
  // Kept as a handle because the platform may vanish while the charge is awaited; it is tested
  // again before it is destroyed.
  eng::Handle<eng::Object> platform(GetNeareastPlatform(aim));
  if (!platform) co_return;  // every platform is gone
  const Vec3 at = platform->transform().position();
  if (!targetAnimation.empty()) eng::World().Instantiate(targetAnimation, at + Vec3(0, kMarkerLift, 0), eng::kQuatIdentity);
  targetRot = eng::LookRotation(at - transform().position());
  if (eng::Animator* a = anim.get()) a->SetBool(kChargeParam, true);
  co_await StartRoutine(Move(at, 1, true));
  if (eng::Animator* a = anim.get()) a->SetBool(kChargeParam, false);
  if (platform) {
    if (!destroyPlatform.empty())
      eng::World().Instantiate(destroyPlatform, platform->transform().position(), platform->transform().rotation());
    eng::World().Destroy(platform.get());
  }
  if (CameraManager* cams = CameraManager::Instance()) cams->ShakeScreen(1.5f, 1);
  // Worked out anew, as the player's height may have changed during the charge.
  const Vec3 back = Centre();
  targetRot = eng::LookRotation(back - transform().position());
  co_await StartRoutine(Move(back, 1, true));
  targetRot = FacingYaw();
}

// Goes through four stages: drop below the centre, grow the beam in half a second, sweep for about
// two seconds, then shoot the beam forward and hide it. The sweep offset runs from -1 to 1 radian,
// about 115 degrees in all, round the camera's facing, which itself moves on with the climb.
eng::Routine BeeQueenFight::LaserAttack() {
  float aimOffset = -1;
  targetRot = FacingYaw(-eng::kRad2Deg);
  eng::Object* beam = laser.get();
  if (beam) {
    beam->transform().setLocalScale(Vec3(1, 0, 1));
    beam->transform().setLocalPosition(laserStartPos);
    beam->SetActive(true);
  }
  co_await StartRoutine(Move(Centre() - Vec3(0, kLaserDrop, 0), 0.5f, false));
  for (float s = 0; s < 1;) {
    s = std::min(1.0f, s + 2 * eng::Time::deltaTime());
    if (beam) beam->transform().setLocalScale(Vec3(1, s, 1));
    co_await eng::NextFrame();
  }
  // Only the height of this goal changes during the sweep. With ground at 20 under the player she
  // eases toward 12; when the ray finds none, the last height stays.
  Vec3 goal = transform().position();
  for (bool first = true; aimOffset < 1; first = false) {
    if (!first) aimOffset += eng::Time::deltaTime();
    targetRot = FacingYaw(aimOffset * eng::kRad2Deg);
    if (const eng::Object* p = target.get()) {
      eng::RaycastHit hit;
      if (eng::Physics::Raycast(p->transform().position(), Vec3(0, -1, 0), hit, kLaserRay, groundLayerMask,
                                eng::QueryTriggers::Ignore))
        goal.y = hit.point.y - kLaserBelow;
    }
    const Vec3 at = transform().position();
    transform().setPosition(at + (goal - at) * eng::Clamp01(4 * eng::Time::deltaTime()));
    co_await eng::NextFrame();
  }
  for (float u = 0; u < 1;) {
    u = std::min(1.0f, u + 2 * eng::Time::deltaTime());
    if (beam) beam->transform().setLocalPosition(laserStartPos + Vec3(0, 0, kLaserReach * u));
    co_await eng::NextFrame();
  }
  if (beam) beam->SetActive(false);
  targetRot = FacingYaw();
}

// Compares squared distances, so the limit of 50000 is about 224 units. Platforms already being
// destroyed are passed over, and of two equally near the lower index wins.
int BeeQueenFight::FindNearestPlatformIndex(const Vec3& fromPosition) const {
  const eng::Object* holder = platformsHolder.get();
  if (!holder) return -1;
  int best = -1;
  float bestDistance = kNearestLimit;
  for (int i = 0; i < holder->childCount(); ++i) {
    const eng::Object* p = holder->child(i);
    if (p->destroying()) continue;
    const Vec3 d = p->transform().position() - fromPosition;
    const float sq = glm::dot(d, d);
    if (sq < bestDistance) {
      bestDistance = sq;
      best = i;
    }
  }
  return best;
}

eng::Object* BeeQueenFight::GetNeareastPlatform(const Vec3& fromPosition) const {
  const int i = FindNearestPlatformIndex(fromPosition);
  return i < 0 ? nullptr : platformsHolder->child(i);
}

// Height is dropped before normalising, so the sideways push has the same strength however far
// above or below the player is. For a player at (3, 10, 4) from her the direction is (0.6, 0, 0.8)
// and the dash (15, 20, 20). A missing or disabled capsule means no push.
void BeeQueenFight::KnockbackPlayer() {
  const auto* capsule = GetComponent<eng::CapsuleCollider>();
  PlayerController* player = PlayerController::instance.get();
  if (!capsule || !capsule->enabled() || !player) return;
  Vec3 d = player->transform().position() - transform().position();
  d.y = 0;
  d = eng::SafeNormalize(d);
  player->SetDash(Vec3(kKnockback * d.x, kKnockbackUp, kKnockback * d.z));
}

void BeeQueenFight::PauseBoss() {
  paused = true;
  if (eng::Animator* a = anim.get()) a->SetBool(kChargeParam, false);
}

void BeeQueenFight::ResumeBoss() { paused = false; }
