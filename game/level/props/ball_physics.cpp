/*
 * Gives a ball its reactions to the player, to water and to impacts. Awake makes the player ignore
 * the ball and schedules EnablePlayerCollision for a second later. That method does its work once,
 * whether the timer or OnDestroy gets there first, because it clears ignoringPlayer_. The trigger
 * callbacks push or slow the body, and collisions play a sound.
 */
#include "game/level/props/ball_physics.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/scene_names.h"
#include "game/level/water/water_controller.h"
#include "game/player/player_controller.h"

#include <algorithm>

TWK_COMPONENT(BallPhysics) {
  t.field("force", &BallPhysics::force);
  t.field("hitSound", &BallPhysics::hitSound);
  // Invoke in Awake names the method by this string, so the two must match.
  t.method("EnablePlayerCollision", &BallPhysics::EnablePlayerCollision);
}

void BallPhysics::Awake() {
  body = GetComponent<eng::Rigidbody>();
  PlayerController* player = PlayerController::instance.get();
  // With no player there is nothing to ignore, and ignoringPlayer_ stays false.
  if (!player) return;
  player->IgnoreCollider(GetComponent<eng::Collider>(), true);
  ignoringPlayer_ = true;
  Invoke("EnablePlayerCollision", 1.0f);
}

void BallPhysics::EnablePlayerCollision() {
  if (!ignoringPlayer_) return;
  ignoringPlayer_ = false;
  PlayerController* player = PlayerController::instance.get();
  if (!player) return;
  eng::Collider* mine = GetComponent<eng::Collider>();
  player->IgnoreCollider(mine, false);
  // The bodies meet again too (a ball on its way out is left to the physics world's clean-up).
  eng::Collider* bear = player->GetComponent<eng::Collider>();
  if (mine && bear && !object().destroying()) eng::Physics::IgnoreCollision(*mine, *bear, false);
}

// A ball removed before its second is up would otherwise stay in the bear's ignore list.
void BallPhysics::OnDestroy() { EnablePlayerCollision(); }

void BallPhysics::OnTriggerEnter(eng::Collider& other) {
  eng::Rigidbody* b = body.get();
  if (!b) return;
  if (other.object().CompareTag(tags::kPlayerAttack)) {
    // The root is used so that the push leads away from the attacker as a whole, not from the
    // attack's own collider.
    const eng::Vec3 from = other.object().root()->transform().position();
    // The offset is not normalized, so distance adds strength: with force 100, a ball 1.5 units
    // away gets 150.
    b->AddForce((transform().position() - from) * static_cast<float>(force), eng::ForceMode::Acceleration);
  } else if (other.object().CompareTag(tags::kSwim)) {
    eng::Vec3 v = b->velocity();
    // Entering water takes off 60% of the vertical speed: a fall at 10 goes on at 4.
    v.y *= 0.4f;
    b->setVelocity(v);
  }
}

void BallPhysics::OnTriggerStay(eng::Collider& other) {
  eng::Rigidbody* b = body.get();
  if (!b || !other.object().CompareTag(tags::kSwim)) return;
  // Lift stops once the ball's centre reaches the top of the water, which keeps it near the
  // surface.
  if (other.bounds().Max().y <= transform().position().y) return;
  eng::Vec2 current(0.0f);
  // Water without a WaterController still lifts the ball but does not make it drift.
  if (const WaterController* water = other.object().GetComponent<WaterController>()) current = water->swimMovement;
  b->AddForce(eng::Vec3(0.1f * current.x, 1.5f, 0.1f * current.y), eng::ForceMode::Force);
}

void BallPhysics::OnCollisionEnter(const eng::Collision& c) {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !hitSound) return;
  // Grows with the square of the impact speed: 5 units/s gives 0.25, and from 10 up it stays at 1.
  const float v = std::min(0.01f * glm::dot(c.relativeVelocity, c.relativeVelocity), 1.0f);
  gm->CreateSound(hitSound, transform().position(), 80, 100, v, 40);
}
