/*
 * Carries a pickup from touch to removal: Collect starts the flight routine, which moves and
 * shrinks the object frame by frame, then reports through OnCollected, makes the effect, plays the
 * sound and removes the object.
 */
#include "game/level/collectible.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(Collectible) { DescribeCollectible(t); }

void Collectible::CreateSound() {
  if (GameManager* gm = GameManager::instance.get()) gm->Create2DSound(collectSound, 90, 110, 0.6f);
}

void Collectible::Collect() {
  StartRoutine(CollectAnimation());
  if (auto* sphere = GetComponent<eng::SphereCollider>()) sphere->setEnabled(false);
}

eng::Routine Collectible::CollectAnimation() {
  const eng::Vec3 start = transform().position();
  float t = 0;
  while (t < 1) {
    const eng::Vec3 target = GetCollectAnimationTargetPosition();
    // Interpolating from the fixed start lets a moving target be followed without drift: at t 0.5
    // the pickup is halfway to wherever the target is now, at scale 0.55.
    transform().setPosition(start + (target - start) * t);
    transform().setLocalScale(eng::Vec3(1 - 0.9f * t));
    t += 3 * eng::Time::deltaTime();
    co_await eng::EndOfFrame();
  }
  OnCollected();
  if (!collectFX.empty()) {
    const PlayerController* player = PlayerController::instance.get();
    const eng::Vec3 at = player ? player->transform().position() : transform().position();
    eng::World().Instantiate(collectFX, at, eng::kQuatIdentity);
  }
  CreateSound();
  const GameManager* gm = GameManager::instance.get();
  // Removal comes last because the steps above still use this object. A deactivated pickup keeps
  // its place among its siblings, so their indices do not shift.
  if (gm && gm->isArcade) eng::Destroy(&object());
  else object().SetActive(false);
}
