#pragma once
// A coin: it flies to the counter near the top-left corner of the view; its sound rises with the
// combo. Its identity is its index among its siblings under the coin manager.
#include "game/level/collectible.h"

class Coin : public Collectible {
 public:
  eng::AudioClipPtr coinBagSfx;  // played 0.1 s after the coin sound

  void CreateSound() override;
  void OnCollected() override;
  eng::Vec3 GetCollectAnimationTargetPosition() override;
};
