/*
 * Keeps one ball in play and watches it from the physics step. The trigger replaces the ball, and
 * FixedUpdate presses it down, removes it when lost and starts KeyRoutine when it comes near the
 * key. lastBall links the two; keyCollected lets the key fly only once.
 */
#include "game/level/puzzles/spawn_puzzle_ball.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"

#include <glm/gtx/norm.hpp>

TWK_COMPONENT(SpawnPuzzleBall) {
  t.field("ball", &SpawnPuzzleBall::ball);
  t.field("key", &SpawnPuzzleBall::key);
  t.state("lastBall", &SpawnPuzzleBall::lastBall);
  t.state("keyCollected", &SpawnPuzzleBall::keyCollected);
}

void SpawnPuzzleBall::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer) || !ball) return;
  // The previous ball goes first, so repeated touches do not pile up balls.
  if (lastBall) eng::Destroy(lastBall.get());
  const eng::Transform& from = ball->transform();
  eng::Object* copy = eng::World().Instantiate(*ball, from.position(), from.rotation());
  if (!copy) return;
  // The copied ball is kept inactive, so the copy has to be switched on.
  copy->SetActive(true);
  lastBall = copy;
}

void SpawnPuzzleBall::FixedUpdate() {
  eng::Object* b = lastBall.get();
  if (!b) return;
  if (auto* body = b->GetComponent<eng::Rigidbody>()) body->AddForce(eng::Vec3(0, -kDownForce, 0));
  const eng::Vec3 p = b->transform().position();
  if (p.y < kLostHeight) {
    eng::Destroy(b);
    lastBall.reset();
    return;
  }
  // Compares squared lengths, which saves a root: a limit of 2 means about 1.41 units.
  if (!keyCollected && key && glm::length2(p - key->transform().position()) < kKeyReach2) StartRoutine(KeyRoutine());
}

eng::Routine SpawnPuzzleBall::KeyRoutine() {
  keyCollected = true;
  for (float t = 0; t < kKeyFlight && key; t += eng::Time::deltaTime()) {
    if (PlayerController* p = PlayerController::instance.get()) {
      const eng::Vec3 k = key->transform().position();
      // t is the share of the remaining distance covered this frame, not of the whole path, so the
      // key starts gently, speeds up and follows a moving player.
      key->transform().setPosition(k + (p->transform().position() - k) * t);
    }
    co_await eng::NextFrame();
  }
}
