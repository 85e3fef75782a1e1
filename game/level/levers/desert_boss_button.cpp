/*
 * Plays the block's clip and a sound when a collider tagged as the player enters the trigger.
 */
#include "game/level/levers/desert_boss_button.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(DesertBossButton) {
  t.field("block", &DesertBossButton::block);
  t.field("sound", &DesertBossButton::sound);
}

void DesertBossButton::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  eng::ClipPlayer* clip = block.get();
  // Leaving here also skips the sound, so stepping on the button during the animation neither
  // restarts it nor stacks sounds.
  if (!clip || clip->isPlaying()) return;
  clip->Play();
  if (GameManager* gm = GameManager::instance.get()) gm->Create2DSound(sound, 90, 110, 1);
}
