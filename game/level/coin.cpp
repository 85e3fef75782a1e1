/*
 * Supplies what the shared pickup flight asks of a coin: a target in the view, a report to the
 * coin manager on arrival and the two sounds.
 */
#include "game/level/coin.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"
#include "game/core/coins_manager.h"
#include "game/core/game_manager.h"

TWK_COMPONENT(Coin) {
  DescribeCollectible(t);
  t.field("coinBagSfx", &Coin::coinBagSfx);
}

eng::Vec3 Coin::GetCollectAnimationTargetPosition() {
  const eng::Camera* cam = CameraManager::Cam();
  // Without a camera the coin is its own target, so it shrinks on the spot.
  if (!cam) return transform().position();
  const eng::Ray ray = cam->ViewportPointToRay(eng::Vec2(0.05f, 0.95f));
  return cam->transform().position() + ray.direction * 4.0f;
}

// The flight calls this before it destroys or deactivates the coin, so the sibling index still
// identifies it.
void Coin::OnCollected() {
  if (CoinsManager* coins = CoinsManager::Instance()) coins->OnCoinCollected(object().siblingIndex());
}

void Coin::CreateSound() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  const CoinsManager* coins = CoinsManager::Instance();
  const float pitch = coins ? coins->GetCoinSFXPitch() : 90.0f;
  gm->Create2DSound(collectSound, pitch, pitch, 0.6f);
  gm->Create2DSoundDelayed(coinBagSfx, 0.1f, 110, 120, 0.25f);
}
