/*
 * Takes the orbit angle straight from game time, so no state is stored and a full turn lasts about
 * 2.1 s; without a boss the object stays put.
 */
#include "game/hive/artifact_animation.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"

#include <cmath>

TWK_COMPONENT(ArtifactAnimation) { t.field("bearBossTransform", &ArtifactAnimation::bearBossTransform); }

void ArtifactAnimation::Update() {
  const eng::Object* boss = bearBossTransform.get();
  if (!boss) return;
  const float g = static_cast<float>(eng::Time::time()) * kTurnRate;
  const eng::Vec3 goal = boss->transform().position() + eng::Vec3(kRadius * std::sin(g), kOffset, kRadius * std::cos(g));
  const eng::Vec3 at = transform().position();
  // Clamped so that a frame longer than a third of a second lands on the goal, not past it.
  transform().setPosition(at + (goal - at) * eng::Clamp01(kFollowRate * eng::Time::deltaTime()));
}
