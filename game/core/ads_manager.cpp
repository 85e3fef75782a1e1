/*
 * Decides whether a named reward is given at once or must be earned by an advert, and carries out
 * the reward. ShowRewardedAd is the entry: it grants directly, or keeps the name in reward and
 * asks the service to show. The service answers through the listener methods, which run in a cycle
 * of load, show and load again. GrantReward is where both paths meet, and it ends by raising
 * onRewardGranted.
 */
#include "game/core/ads_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/core/coins_manager.h"
#include "game/core/game_manager.h"
#include "game/core/health_manager.h"
#include "game/core/local_ad_provider.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/level/coin_helper.h"
#include "game/progression/hub_manager.h"
#include "game/progression/mission_manager.h"
#include "game/ui/ad_button.h"
#include "game/ui/ui_nav_manager.h"

#include <fmt/format.h>

TWK_COMPONENT(AdsManager) {
  t.state("reward", &AdsManager::reward);
  t.state("_isRewardedLoaded", &AdsManager::_isRewardedLoaded);
  t.method("ShowRewardedAd", &AdsManager::ShowRewardedAd);
}

// The statics belong to no single component, so a lambda run during static initialisation
// registers them; the bool only gives it an initialiser to run in.
[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("AdsManager", "coinsDoubled", &AdsManager::coinsDoubled);
  eng::RegisterStatic("AdsManager", "firstReviveUsed", &AdsManager::firstReviveUsed);
  eng::RegisterStaticReset("AdsManager", "instance", &AdsManager::instance);
  eng::RegisterStaticReset("AdsManager", "onRewardGranted", &AdsManager::onRewardGranted);
  return true;
}();

void AdsManager::Awake() {
  // A duplicate returns before SetService, so its own OnDestroy finds no service and no showing,
  // and leaves the time scale alone.
  if (instance && instance.get() != this) {
    eng::Destroy(&object());
    return;
  }
  instance = this;
  eng::World().DontDestroyOnLoad(object().root());
  if (auto* local = GetComponent<LocalAdProvider>()) SetService(local);
}

void AdsManager::OnDestroy() {
  // Initialising with a null listener takes this object out of the service's answers before it is
  // gone.
  if (service_) service_->Initialize(kGameId, false, nullptr);
  service_ = nullptr;
  // An advert that goes with its object never ends: the game must not stay frozen.
  if (showing_) eng::Time::setTimeScale(1);
  showing_ = false;
}

// The order matters if the service answers within Initialize: service_ must already be set for
// OnInitializationComplete to load, and the loaded flag must already be cleared or a load reported
// there would be lost. Null is accepted and leaves the manager without adverts.
void AdsManager::SetService(eng::AdService* service) {
  if (service_ && service_ != service) service_->Initialize(kGameId, false, nullptr);
  service_ = service;
  _isRewardedLoaded = false;
  if (service_) service_->Initialize(kGameId, false, this);
}

bool AdsManager::IsAdRunning() {
  const AdsManager* ads = instance.get();
  // showing_ follows the service's start and end answers; asking the service too covers a showing
  // whose start has not been reported yet.
  return ads && (ads->showing_ || (ads->service_ && ads->service_->IsShowing()));
}

void AdsManager::ShowRewardedAd(const std::string& name) {
  using namespace ad_rewards;
  if (SaveManager::speedrunSave) return;
  if (name == kSixHearts && HealthManager::doubleLife) return;
  if (name == kCoinDetector && CoinHelper::boosterActive) return;
  // Only the first revive takes this branch. While the flag stays set, the next one goes on to the
  // advert below.
  if (name == kRevive && !firstReviveUsed) {
    firstReviveUsed = true;
    eng::log::Info("AdsManager: the first revive of this visit needs no advert");
    GrantReward(name);
    return;  // the free revive needs no advert: nothing falls through to a second one
  }
  if (name == kDoubleCoins || name == kDoubleCoinsArcade || name == kCoinDetector) {
    GrantReward(name);
    return;
  }
  // Six hearts are on in every slot not played as a speedrun, so their offer asks for nothing.
  if (name != kHundredCoins && name != kRevive && name != kMissionLife) return;
  // The service's answers name a unit, not a reward, so the name is kept here until
  // OnAdShowComplete needs it.
  reward = name;
  // With no advert loaded nothing happens; the offer's button was not pressable then.
  if (!_isRewardedLoaded || !service_ || showing_) {
    eng::log::Info("AdsManager: no advert loaded for '{}'", name);
    return;
  }
  // A showing uses the loaded advert up: the offers wait for the next load.
  _isRewardedLoaded = false;
  eng::log::Info("AdsManager: showing an advert for '{}'", name);
  service_->Show(kRewardedUnit);
}

namespace {

void HideEndGameButton(const char* name) {
  if (eng::Object* b = eng::World().FindPath(std::string(AdsManager::kEndGameButtons) + name)) b->SetActive(false);
}

void CloseHubShop() {
  if (HubManager* hub = HubManager::instance.get()) hub->CancelShop("Shop");
}

void OpenCoinDetectorDialog() {
  if (GameManager* gm = GameManager::instance.get()) gm->TogglePlayerUI(false);
  eng::Object* dialog = eng::World().Find(paths::kCoinDetectorDialog);
  if (!dialog) return;
  dialog->SetActive(true);
  if (UINavManager* nav = GameManager::GetNavManager())
    if (eng::Object* ok = dialog->Find("Window/Ok")) nav->SetSelectedObject(ok, AdsManager::kCoinDetectorSelectDelay);
}

}  // namespace

// Static, so rewards can be granted without an AdsManager object. A manager that is absent is
// skipped and the signal is still raised; only an unknown name returns before it.
void AdsManager::GrantReward(const std::string& name) {
  using namespace ad_rewards;
  if (name == kRevive) {
    if (HealthManager* h = HealthManager::instance.get()) h->Revive();
  } else if (name == kDoubleCoins || name == kDoubleCoinsArcade) {
    // No coins are added here. CoinsManager::SaveCoins reads the flag when banking, so 40
    // collected coins become 80, and then clears it.
    coinsDoubled = true;
    // The arcade's variant sets the flag alone and leaves the rest to the listeners of the signal.
    if (name == kDoubleCoins) {
      const CoinsManager* coins = CoinsManager::Instance();
      // The label's present text is kept and extended: with 12 coins it gains "(x2 = 24 coins)". A
      // second grant would append this again, and hiding the "2x Coins" button below removes that
      // offer.
      if (eng::Object* o = eng::World().Find("Collected Coins"))
        if (auto* label = o->GetComponent<eng::Text>())
          label->SetText(
              fmt::format("{} (x2 = {} coins)", label->GetText(), coins ? coins->GetCurrentCoinCount() * 2 : 0));
      for (const char* b : {"2x Coins", "Resume", "Fast Restart"}) HideEndGameButton(b);
    }
  } else if (name == kCoinDetector) {
    // Also makes ShowRewardedAd turn down further detector offers while it is set.
    CoinHelper::boosterActive = true;
    CloseHubShop();
    OpenCoinDetectorDialog();
  } else if (name == kSixHearts) {
    HealthManager::doubleLife = true;
    if (HealthManager* h = HealthManager::instance.get()) h->DisplayDoubleLife();
    CloseHubShop();
  } else if (name == kHundredCoins) {
    // The total is raised before the display is refreshed, because in the hub the counter includes
    // the banked coins.
    CoinsManager::AddTotalCoinCount(100);
    if (CoinsManager* coins = CoinsManager::Instance()) coins->UpdateCoinDisplay();
    CloseHubShop();
    AdButton::nextCoinReward = static_cast<float>(eng::Time::time()) + AdButton::kCoinRewardCooldown;
  } else if (name == kMissionLife) {
    if (MissionManager* missions = MissionManager::instance.get()) missions->GiveMissionLife();
  } else {
    return;  // not a reward
  }
  // Raised last, so listeners find the reward's effects already in place.
  onRewardGranted.Raise(name);
}

// ---- the service's answers ----------------------------------------------------------------------

void AdsManager::OnInitializationComplete() {
  // Loading waits for this answer. If initialisation fails, no load is requested and the advert
  // offers stay unavailable.
  if (service_) service_->Load(kRewardedUnit);
}

void AdsManager::OnInitializationFailed(const std::string& error, const std::string& message) {
  eng::log::Error("Advertising service initialisation failed: {} - {}", error, message);
}

void AdsManager::OnAdLoaded(const std::string& unit) {
  if (unit == kRewardedUnit) _isRewardedLoaded = true;
}

void AdsManager::OnAdFailedToLoad(const std::string& unit, const std::string& error, const std::string& message) {
  eng::log::Error("Error loading Ad Unit: {} - {} - {}", unit, error, message);
}

void AdsManager::OnAdShowStart(const std::string& /*unit*/) {
  showing_ = true;
  // Stops scaled game time during the advert. Completion, failure and OnDestroy each set it back
  // to 1, and any new way of ending a showing must do so too.
  eng::Time::setTimeScale(0);
}

void AdsManager::OnAdShowClick(const std::string& /*unit*/) {}

void AdsManager::OnAdShowComplete(const std::string& unit, eng::AdCompletion state) {
  // The game is released before the reward is granted, so a revive, for example, takes effect with
  // time running.
  showing_ = false;
  eng::Time::setTimeScale(1);
  // Whatever the end, the next offer needs a fresh advert.
  if (service_) service_->Load(unit);
  const bool watched = state == eng::AdCompletion::Completed;
  eng::log::Info("AdsManager: the advert was {}", watched ? "watched to the end" : "not watched to the end");
  // An advert closed early grants nothing; the kept name is simply overwritten by the next advert
  // offer.
  if (watched && unit == kRewardedUnit) GrantReward(reward);
}

void AdsManager::OnAdShowFailure(const std::string& unit, const std::string& error, const std::string& message) {
  eng::log::Error("Error showing Ad Unit {} - {} - {}", unit, error, message);
  // A failure may come after the showing started: the game must not stay frozen.
  showing_ = false;
  eng::Time::setTimeScale(1);
  if (service_) service_->Load(unit);
}
