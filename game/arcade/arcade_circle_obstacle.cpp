/*
 * Throws the player through SetDash on contact, choosing the direction in the arm's own space so
 * that it holds at any rotation.
 */
#include "game/arcade/arcade_circle_obstacle.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(ArcadeCircleObstacle) { t.field("verticalPushFactor", &ArcadeCircleObstacle::verticalPushFactor); }

void ArcadeCircleObstacle::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  PlayerController* player = PlayerController::instance.get();
  if (!player) return;
  const eng::Vec3 local = transform().InverseTransformPoint(other.object().transform().position());
  // At local z -0.3 and verticalPushFactor 1 the throw is 10 units/s backwards and 10 up; exactly
  // 0 counts as the front.
  const float side = local.z < 0 ? -1.0f : 1.0f;
  player->SetDash((transform().forward() * side + eng::kVec3Up * verticalPushFactor) * kPushForce, kPushTime);
}
