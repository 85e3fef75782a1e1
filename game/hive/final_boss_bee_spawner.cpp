/*
 * Makes bees as children of the spawner's own object, which is how KillAllBees finds them without
 * keeping a list. SpawnBee does the immediate part and starts one Descent per bee; that routine
 * holds a handle, tests it after each wait and ends once the bee is gone.
 */
#include "game/hive/final_boss_bee_spawner.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/enemies/enemy_base.h"
#include "game/hive/playable_vureze.h"

TWK_COMPONENT(FinalBossBeeSpawner) {
  t.field("beePrefab", &FinalBossBeeSpawner::beePrefab).field("bossTransform", &FinalBossBeeSpawner::bossTransform);
  t.method("KillAllBees", &FinalBossBeeSpawner::KillAllBees);
}

eng::Object* FinalBossBeeSpawner::SpawnBee(const eng::Vec3& offset, float height) {
  if (beePrefab.empty()) return nullptr;
  const eng::Object* boss = bossTransform.get();
  const eng::Vec3 at = (boss ? boss->transform().position() : transform().position()) + offset;
  eng::Object* bee = eng::World().Instantiate(beePrefab, at, eng::kQuatIdentity, &object());
  EnemyBase* enemy = bee ? bee->GetComponent<EnemyBase>() : nullptr;
  // An object without an EnemyBase still goes back to the caller, but it stays at the spawn point,
  // since Descent needs the enemy.
  if (!enemy) return bee;
  enemy->ignoreDeathTriggers = true;
  StartRoutine(Descent(eng::Handle<EnemyBase>(enemy), height));
  return bee;
}

eng::Routine FinalBossBeeSpawner::Descent(eng::Handle<EnemyBase> bee, float height) {
  if (!bee) co_return;
  const eng::Vec3 start = bee->transform().position();
  co_await eng::EndOfFrame();  // after the bee's first frame squared its own ranges
  if (!bee) co_return;
  // Home is the bottom of the descent, not the point where the bee was made.
  bee->startPos = start - eng::Vec3(0, height, 0);
  bee->angerRange = kAngerRange;
  bee->calmDownRange = kCalmDownRange;
  bee->respawnRange = kRespawnRange;
  // Without a companion the bee keeps the bear as its target.
  if (PlayableVureze* v = PlayableVureze::Instance())
    if (eng::Transform* head = v->GetHeadTransform()) bee->SetTarget(&head->object());
  // t is both seconds and the share of the descent: with height 20, t = 0.5 puts the bee 10 units
  // below start.
  for (float t = 0; t < 1; t += eng::Time::deltaTime()) {
    if (!bee) co_return;
    bee->SetPosition(start - eng::Vec3(0, t * height, 0));
    co_await eng::NextFrame();
  }
}

void FinalBossBeeSpawner::KillAllBees() {
  for (int i = 0; i < object().childCount(); ++i) eng::World().Destroy(object().child(i));
}
