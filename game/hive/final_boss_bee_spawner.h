#pragma once
// Releases the bee minions of the final boss's flying stage: each made at the boss, lowered for
// about a second, then an ordinary angry bee that never calms down in the arena and chases the
// companion's head.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

#include <string>

class EnemyBase;

class FinalBossBeeSpawner : public eng::Component {
 public:
  // Ranges of a minion, stored squared as the enemies keep them.
  static constexpr float kAngerRange = 90000;    // 300 units
  static constexpr float kCalmDownRange = 93025;  // 305 units
  static constexpr float kRespawnRange = 90000;   // 300 units

  std::string beePrefab;  // template of a bee enemy
  eng::Handle<eng::Object> bossTransform;

  // A bee at the boss's position + offset that descends `height` units; none without a template.
  eng::Object* SpawnBee(const eng::Vec3& offset, float height);
  void KillAllBees();

 private:
  eng::Routine Descent(eng::Handle<EnemyBase> bee, float height);
};
