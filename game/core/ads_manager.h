#pragma once
// The rewarded adverts: the named rewards a confirmed offer grants, at once or after an advert
// watched to the end. The advertising service sits behind eng::AdService (the desktop's local
// card, LocalAdProvider, on the same object); without one no advert ever loads, and only the
// rewards granted without an advert work.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/signal.h"
#include "engine/platform/ad_service.h"

#include <string>

// The reward names the offers confirm (GameManager::ConfirmRewardedAd).
namespace ad_rewards {
inline constexpr const char* kRevive = "revive";
inline constexpr const char* kDoubleCoins = "doubleCoins";
inline constexpr const char* kDoubleCoinsArcade = "doubleCoinsArcade";
inline constexpr const char* kCoinDetector = "coinDetector";
inline constexpr const char* kSixHearts = "6hp";
inline constexpr const char* kHundredCoins = "100coins";
inline constexpr const char* kMissionLife = "missionLife";
}  // namespace ad_rewards

class AdsManager : public eng::Component, public eng::AdListener {
 public:
  static inline eng::Handle<AdsManager> instance;
  // The scene's coins count twice when banked.
  static inline bool coinsDoubled = false;
  // The free revive of this scene visit is used.
  static inline bool firstReviveUsed = false;
  // The rewarded unit the service loads and shows.
  static inline const char* const kRewardedUnit = "Android_Rewarded";
  // The game's id with the advertising service.
  static inline const char* const kGameId = "tumblewick-desktop";
  // The end-of-run buttons the doubled coins leave out (only the way to the hub stays).
  static inline const char* const kEndGameButtons = "GameManager/Canvas/End Game/Buttons/";
  // The hub's coin-detector dialog selects its "Window/Ok" this long after it opens.
  static constexpr float kCoinDetectorSelectDelay = 0.2f;  // s

  // Raised with the reward's name after a reward is granted, at once or after its advert: a
  // place whose reward does more than this class knows (the arcade's doubled coins start its
  // game) listens here.
  static inline eng::Signal<const std::string&> onRewardGranted;

  std::string reward;  // the reward waiting for its advert
  bool _isRewardedLoaded = false;

  // An advert is on screen (the game manager refuses to leave or restart then).
  static bool IsAdRunning();
  static bool IsRewardedReady() { return instance && instance->_isRewardedLoaded; }

  // Grants `name` at once where no advert is needed, else shows the loaded advert.
  void ShowRewardedAd(const std::string& name);
  // What the reward gives (also after an advert watched to the end).
  static void GrantReward(const std::string& name);

  // The service behind the adverts; Awake takes the object's LocalAdProvider. Initialises it.
  void SetService(eng::AdService* service);
  eng::AdService* service() const { return service_; }

  // ---- the service's answers ----
  void OnInitializationComplete() override;
  void OnInitializationFailed(const std::string& error, const std::string& message) override;
  void OnAdLoaded(const std::string& unit) override;
  void OnAdFailedToLoad(const std::string& unit, const std::string& error, const std::string& message) override;
  void OnAdShowStart(const std::string& unit) override;
  void OnAdShowClick(const std::string& unit) override;
  void OnAdShowComplete(const std::string& unit, eng::AdCompletion state) override;
  void OnAdShowFailure(const std::string& unit, const std::string& error, const std::string& message) override;

  // The first advert object survives scene loads; a later one removes itself.
  void Awake() override;
  void OnDestroy() override;

 private:
  eng::AdService* service_ = nullptr;
  bool showing_ = false;
};
