/*
 * Keeps one shared answer to whether the bear stands in the marked area and lets each enemy steer,
 * burst or wait by it. The first Update of a frame calls CheckArea, which fills the static flags;
 * the rest reuse them until LateUpdate clears the mark. The previous answer is kept beside the new
 * one, so every enemy sees an entry or exit in the same frame and goes back to its start. Steering
 * turns into a burst at close range, and the burst lasts as long as its clip plays.
 */
#include "game/enemies/underground_enemy.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/particles.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/player/player_controller.h"

using eng::Vec3;

TWK_COMPONENT(UndergroundEnemy) {
  t.field("areaCollider", &UndergroundEnemy::areaCollider);
  t.field("playerCheckLayer", &UndergroundEnemy::playerCheckLayer);
  t.field("speed", &UndergroundEnemy::speed);
  t.state("isAttacking", &UndergroundEnemy::isAttacking);
}

[[maybe_unused]] static const bool kUndergroundStatics = [] {
  eng::RegisterStatic("UndergroundEnemy", "playerInArea", &UndergroundEnemy::playerInArea);
  eng::RegisterStatic("UndergroundEnemy", "lastPlayerInArea", &UndergroundEnemy::lastPlayerInArea);
  eng::RegisterStatic("UndergroundEnemy", "playerChecked", &UndergroundEnemy::playerChecked);
  return true;
}();

void UndergroundEnemy::ResetShared() { playerChecked = playerInArea = lastPlayerInArea = false; }

void UndergroundEnemy::Awake() {
  // The first of a scene starts from clear flags, whatever the last scene left.
  if (live_++ == 0) ResetShared();
}

// Pairs with the count taken in Awake; the flags are static, so they outlive every single enemy
// and only the last one out may clear them.
void UndergroundEnemy::OnDestroy() {
  if (--live_ == 0) ResetShared();
}

void UndergroundEnemy::Start() {
  startPos = transform().position();
  if (object().childCount() > 0) anim = object().child(0)->GetComponent<eng::ClipPlayer>();
  if (object().childCount() > 1) clodSpawner = object().child(1)->GetComponent<eng::ParticleSystem>();
}

void UndergroundEnemy::Clods(bool on) {
  if (eng::ParticleSystem* p = clodSpawner.get()) {
    if (on) p->Play();
    else p->Stop();
  }
}

// The ray goes down from the bear and must hit this enemy's areaCollider first. As only the first
// caller casts it, the enemies of a scene have to share one area.
void UndergroundEnemy::CheckArea() {
  if (playerChecked) return;
  const eng::Object* player = PlayerController::t.get();
  lastPlayerInArea = playerInArea;
  bool in = false;
  if (player) {
    eng::RaycastHit hit;
    // Entering needs the area within 1 unit below the bear, staying only within 10, so a jump
    // inside the area does not count as leaving.
    const float length = lastPlayerInArea ? 10.0f : 1.0f;
    in = eng::Physics::Raycast(player->transform().position(), -eng::kVec3Up, hit, length, playerCheckLayer,
                               eng::QueryTriggers::Hit) &&
         hit.collider == areaCollider.get();
  }
  playerInArea = in;
  playerChecked = true;
}

void UndergroundEnemy::Update() {
  CheckArea();
  // True for one frame on entry and on exit alike; either way a burst under way is dropped.
  if (playerInArea != lastPlayerInArea) {
    transform().setPosition(startPos);
    isAttacking = false;
    Clods(true);
  }
  const CinematicManager* cm = CinematicManager::instance.get();
  const eng::Object* player = PlayerController::t.get();
  if (!playerInArea || !player || (cm && cm->isRunning)) return;
  const float dt = eng::Time::deltaTime();
  const float now = static_cast<float>(eng::Time::time());
  if (isAttacking) {
    // Without a clip player the burst ends on the next Update, since nothing else times it.
    if (!anim || !anim->isPlaying()) {
      isAttacking = false;
      nextAttack = now + kBurstRest;
      Clods(true);
    }
    transform().setPosition(transform().position() + transform().forward() * speed * dt);
    return;
  }
  const Vec3 p = player->transform().position();
  const Vec3 d = p - transform().position();
  // The distance is compared squared: at the default speed of 5 the limit is 30, which is about
  // 5.5 units.
  if (glm::dot(d, d) < speed * 6 && now > nextAttack) {
    isAttacking = true;
    if (anim) anim->Play();
    Clods(false);
  }
  const PlayerController* pc = PlayerController::instance.get();
  const Vec3 aim = p + (pc ? pc->dir : Vec3(0.0f)) * kLead - transform().position();
  // With the aim point straight above or below there is no heading to turn to, so the old rotation
  // stays.
  if (aim.x * aim.x + aim.z * aim.z > 1e-10f) {
    const eng::Quat goal = eng::AngleAxis(eng::Yaw(aim), eng::kVec3Up);
    transform().setRotation(eng::RotateTowards(transform().rotation(), goal, kSteerRate));
  }
  transform().setPosition(transform().position() + transform().forward() * speed * dt);
}

void UndergroundEnemy::LateUpdate() {
  if (!playerChecked) return;
  playerChecked = false;
  lastPlayerInArea = playerInArea;
}
