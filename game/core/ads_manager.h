#pragma once
// The rewarded adverts: the named rewards a confirmed offer grants, at once or after an advert
// watched to the end. No advertising service is wired in yet, so no advert is ever loaded: the
// rewards granted without one ("doubleCoins", "doubleCoinsArcade", "coinDetector" and the first
// "revive" of a scene visit) work, the others wait for a loaded advert.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/signal.h"

#include <string>

class AdsManager : public eng::Component {
 public:
  static inline eng::Handle<AdsManager> instance;
  // The scene's coins count twice when banked.
  static inline bool coinsDoubled = false;
  // The free revive of this scene visit is used.
  static inline bool firstReviveUsed = false;
  // The "doubleCoinsArcade" reward was granted: the arcade's exit leaves through its departure.
  static inline eng::Signal<> onArcadeCoinsDoubled;
  // The rewarded unit the service loads and shows.
  static inline const char* const kRewardedUnit = "Android_Rewarded";
  // The end-of-run buttons the doubled coins leave out (only the way to the hub stays).
  static inline const char* const kEndGameButtons = "GameManager/Canvas/End Game/Buttons/";

  std::string reward;  // the reward waiting for its advert
  bool _isRewardedLoaded = false;

  static bool IsAdRunning() { return false; }
  static bool IsRewardedReady() { return instance && instance->_isRewardedLoaded; }

  // Grants `name` at once where no advert is needed, else shows the loaded advert (none yet).
  void ShowRewardedAd(const std::string& name);
  // What the reward gives (also after an advert watched to the end).
  static void GrantReward(const std::string& name);

  // The first advert object survives scene loads; a later one removes itself.
  void Awake() override;
};
