#pragma once
// The rewarded adverts. So far no advertising service exists, so no advert is ever ready or
// shown; only the persistent object and the flags other parts read.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

class AdsManager : public eng::Component {
 public:
  static inline eng::Handle<AdsManager> instance;
  // The scene's coins count twice when banked.
  static inline bool coinsDoubled = false;
  // The free revive of this scene visit is used.
  static inline bool firstReviveUsed = false;

  static bool IsAdRunning() { return false; }
  // Nothing is granted without an advertising service.
  void ShowRewardedAd(const std::string& /*reward*/) {}

  // The first advert object survives scene loads; a later one removes itself.
  void Awake() override;
};
