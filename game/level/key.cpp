/*
 * Adds to Collectible the spin, the point the collect animation heads for and the handover, in
 * which the same keyID goes to the player and to the key helper.
 */
#include "game/level/key.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/core/scene_names.h"
#include "game/level/key_helper.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(Key) {
  DescribeCollectible(t);
  t.field("keyID", &Key::keyID);
}

void Key::Update() { transform().Rotate(eng::Vec3(0, 160.0f * eng::Time::deltaTime(), 0), true); }

eng::Vec3 Key::GetCollectAnimationTargetPosition() {
  const PlayerController* player = PlayerController::instance.get();
  // Without a player the key's own position serves as the target.
  return player ? player->transform().position() : transform().position();
}

void Key::OnCollected() {
  if (PlayerController* player = PlayerController::instance.get()) player->CollectKey(keyID);
  // Looked up at the moment of collection; where there is no helper, the player has still received
  // the key.
  if (eng::Object* helper = eng::World().Find(paths::kKeyHelper))
    if (KeyHelper* k = helper->GetComponent<KeyHelper>()) k->SetCage(keyID);
}
