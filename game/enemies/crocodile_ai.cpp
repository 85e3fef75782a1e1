/*
 * Adds water to the EnemyBase step: the base settles anger and steering first, then the height
 * eases toward a goal no higher than the surface. OnTriggerEnter supplies that surface.
 */
#include "game/enemies/crocodile_ai.h"

#include "engine/core/time.h"
#include "game/player/player_controller.h"
#include "game/core/scene_names.h"

#include <algorithm>

TWK_COMPONENT(CrocodileAI) {
  DescribeEnemyBase(t);
  t.state("waterHeight", &CrocodileAI::waterHeight);
  t.state("targetHeight", &CrocodileAI::targetHeight);
}

void CrocodileAI::Awake() {
  EnemyBase::Awake();
  waterHeight = targetHeight = startPos.y;
}

bool CrocodileAI::CanSeePlayer() {
  const PlayerController* p = PlayerController::instance.get();
  return EnemyBase::CanSeePlayer() && p && p->IsInWater();
}

void CrocodileAI::BeforeCharacterUpdate(float deltaTime) {
  EnemyBase::BeforeCharacterUpdate(deltaTime);
  if (dead) return;
  float goal = waterHeight;
  if (isAngry)
    if (eng::Object* t = Target()) goal = t->transform().position().y;
  targetHeight = std::min(waterHeight, goal);
  eng::Vec3 p = Position();
  // Closes a share of the gap equal to the step time: with a 0.02 s step, a 2-unit gap shrinks by
  // 0.04.
  p.y += (targetHeight - p.y) * std::clamp(eng::Time::fixedDeltaTime(), 0.0f, 1.0f);
  SetPosition(p);
}

void CrocodileAI::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kSwim)) return;
  waterBounds = other.bounds();
  waterHeight = targetHeight = waterBounds.Max().y;
}
