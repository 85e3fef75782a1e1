/*
 * Tosses out balls at a limited rate while the player stays in the trigger. Each spawn first
 * counts the balls under `ballHolder`, may destroy one to make room, and then creates the new one
 * as a child of the same holder, which is how later calls find it.
 */
#include "game/level/pads/ball_spawner.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(BallSpawner) {
  t.field("ballPrefab", &BallSpawner::ballPrefab);
  t.field("maxBallCount", &BallSpawner::maxBallCount);
  t.field("spawnDelay", &BallSpawner::spawnDelay);
  t.field("ballHolder", &BallSpawner::ballHolder);
  t.state("nextBallSpawnTime", &BallSpawner::nextBallSpawnTime);
}

void BallSpawner::OnTriggerStay(eng::Collider& other) {
  const double now = eng::Time::time();
  eng::Object* holder = ballHolder.get();
  if (!holder || !other.object().CompareTag(tags::kPlayer) || now < nextBallSpawnTime) return;
  // Balls already on their way out still count until the end of the frame.
  int live = 0;
  eng::Object* oldest = nullptr;
  for (int i = 0; i < holder->childCount(); ++i) {
    eng::Object* c = holder->child(i);
    if (c->destroying()) continue;
    // The first child not being destroyed is taken as the oldest, which relies on new balls
    // joining at the end of the list.
    if (!oldest) oldest = c;
    ++live;
  }
  // The count excludes the ball about to be made, so a limit of 30 lets the holder settle at 31.
  if (live > maxBallCount && oldest) eng::Destroy(oldest);
  // Set before the spawn, so a template that fails to load is retried only after the full delay.
  nextBallSpawnTime = now + spawnDelay;
  eng::Object* ball = eng::World().Instantiate(ballPrefab, holder->transform().position(), eng::kQuatIdentity, holder);
  if (!ball) return;
  if (auto* body = ball->GetComponent<eng::Rigidbody>()) {
    const int a = eng::Random::Range(-10, 10), b = eng::Random::Range(-10, 10);
    body->AddForce(eng::Vec3(static_cast<float>(a), 30, static_cast<float>(b)));
  }
}
