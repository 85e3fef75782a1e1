/*
 * Hands the player controller a new start point and yaw on the first tagged touch, then adds the
 * effect and sound and removes the trigger.
 */
#include "game/progression/missions/checkpoint.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(Checkpoint) {
  t.field("particles", &Checkpoint::particles);
  t.field("collectSound", &Checkpoint::collectSound);
}

void Checkpoint::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  // The same raised point serves the restart and the effect: a checkpoint at height 3 gives 4 for
  // both.
  const eng::Vec3 point = transform().position() + eng::Vec3(0, 1, 0);
  if (PlayerController* player = PlayerController::instance.get()) player->SetStartPos(point, transform().eulerAngles().y);
  if (!particles.empty()) eng::World().Instantiate(particles, point, eng::Quat(1, 0, 0, 0));
  if (GameManager* gm = GameManager::instance.get()) gm->Create2DSound(collectSound, kMinPitch, kMaxPitch, kVolume);
  if (object().childCount() > 0) eng::Destroy(object().child(0));
  // Destroying the collider alone ends further entries while the object itself stays.
  if (auto* collider = GetComponent<eng::Collider>()) eng::Destroy(collider);
}
