/*
 * Breaks the object once, either when a player attack enters its trigger or through a direct call
 * to Break, leaving particles and a sound behind.
 */
#include "game/hive/destructible_by_attack.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(DestructibleByAttack) {
  t.field("destroyParticles", &DestructibleByAttack::destroyParticles)
      .field("sound", &DestructibleByAttack::sound)
      .field("soundVolume", &DestructibleByAttack::soundVolume);
  t.method("Break", &DestructibleByAttack::Break);
}

void DestructibleByAttack::OnTriggerEnter(eng::Collider& other) {
  if (other.object().CompareTag(tags::kPlayerAttack)) Break();
}

void DestructibleByAttack::Break() {
  // Several attack colliders may enter before the object is gone; the flag keeps it to one effect
  // and one sound.
  if (broken_) return;
  broken_ = true;
  const eng::Vec3 at = transform().position();
  if (!destroyParticles.empty()) eng::World().Instantiate(destroyParticles, at, transform().rotation());
  if (sound)
    if (GameManager* gm = GameManager::instance.get()) gm->CreateSound(sound, at, 90, 110, soundVolume, 40);
  eng::World().Destroy(&object());
}
