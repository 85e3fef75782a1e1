#pragma once
// The coin arrow of the "coinDetector" reward: after every frame it stands above the player and
// points at the nearest coin left in the scene object "Coins".
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class CoinHelper : public eng::Component {
 public:
  // Set by the reward; lasts for the process.
  static inline bool boosterActive = false;

  eng::Handle<eng::Object> coinsHolder;
  eng::Vec3 offset{0, 1.6f, 0};

  // Where the arrow aims for coin `index`: coins sunk below -25 are aimed at 50 higher.
  eng::Vec3 CoinPos(int index) const;

  void Start() override;
  void LateUpdate() override;
};
