/*
 * Throws balls from a hat while its wearer moves. Start creates a holder object and the first
 * ball, and Update compares the hat's place with lastSpawnPos to decide when SpawnBall runs again.
 * SpawnBall moves lastSpawnPos itself, then trims the holder's children down to the limit. The
 * balls hang under the holder and not the hat, so OnDestroy has to destroy the holder to take them
 * along.
 */
#include "game/cosmetics/spawner_hat.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(SpawnerHat) {
  t.field("spawnedObject", &SpawnerHat::spawnedObject);
  t.state("lastSpawnPos", &SpawnerHat::lastSpawnPos);
}

void SpawnerHat::Start() {
  lastSpawnPos = transform().position();
  ballHolder = eng::World().CreateObject("Ball Holder");
  SpawnBall();
}

void SpawnerHat::Update() {
  const eng::Vec3 moved = transform().position() - lastSpawnPos;
  if (glm::dot(moved, moved) > kSqrSpawnDistance) SpawnBall();
}

void SpawnerHat::SpawnBall() {
  eng::Object* holder = ballHolder.get();
  if (!holder || spawnedObject.empty()) return;
  const eng::Vec3 pos = transform().position();
  const eng::Quat rot = transform().rotation();
  eng::Object* ball = eng::World().Instantiate(spawnedObject, pos + eng::Vec3(0, 1, 0) + transform().forward() * 0.5f, rot, holder);
  lastSpawnPos = pos;
  if (ball) {
    eng::Vec3 v = rot * eng::Vec3(static_cast<float>(eng::Random::Range(-10, 10)) / 10.0f, 2, 15);
    // On the title there is no player: the ball then bounces off nothing.
    const PlayerController* p = PlayerController::instance.get();
    eng::RaycastHit hit;
    // A surface within one unit mirrors the throw so the ball does not start off through a wall: v
    // = (0, 2, 15) against normal (0, 0, -1) gives (0, 2, -15).
    if (p && eng::Physics::Raycast(pos + eng::Vec3(0, 1, 0), v, hit, 1.0f, p->GetGroundLayers(), eng::QueryTriggers::Ignore))
      v = v - 2.0f * glm::dot(v, hit.normal) * hit.normal;
    if (auto* body = ball->GetComponent<eng::Rigidbody>()) body->setVelocity(v);
  }
  // The holder's oldest balls go first; one already going is out of the count.
  int live = 0;
  for (int i = 0; i < holder->childCount(); ++i) live += holder->child(i)->destroying() ? 0 : 1;
  for (int i = 0; i < holder->childCount() && live > kMaxBalls; ++i)
    if (!holder->child(i)->destroying()) {
      eng::Destroy(holder->child(i));
      --live;
    }
}

void SpawnerHat::OnDestroy() {
  if (eng::Object* holder = ballHolder.get()) eng::Destroy(holder);
}
