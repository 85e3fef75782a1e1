#pragma once
// A cage key: it spins, flies into the bear when taken and points the key arrow at its cage.
#include "game/level/collectible.h"

#include <cstdint>

class Key : public Collectible {
 public:
  std::int32_t keyID = 0;  // the bear id of the cage it opens

  void Update() override;
  void OnCollected() override;
  eng::Vec3 GetCollectAnimationTargetPosition() override;
};
