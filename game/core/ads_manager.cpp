#include "game/core/ads_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/core/coins_manager.h"
#include "game/core/health_manager.h"
#include "game/core/save_manager.h"
#include "game/level/coin_helper.h"
#include "game/progression/mission_manager.h"
#include "game/ui/ad_button.h"

#include <fmt/format.h>

TWK_COMPONENT(AdsManager) {
  t.state("reward", &AdsManager::reward);
  t.state("_isRewardedLoaded", &AdsManager::_isRewardedLoaded);
  t.method("ShowRewardedAd", &AdsManager::ShowRewardedAd);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("AdsManager", "coinsDoubled", &AdsManager::coinsDoubled);
  eng::RegisterStatic("AdsManager", "firstReviveUsed", &AdsManager::firstReviveUsed);
  eng::RegisterStaticReset("AdsManager", "instance", &AdsManager::instance);
  return true;
}();

void AdsManager::Awake() {
  if (instance && instance.get() != this) {
    eng::Destroy(&object());
    return;
  }
  instance = this;
  eng::World().DontDestroyOnLoad(object().root());
}

void AdsManager::ShowRewardedAd(const std::string& name) {
  if (SaveManager::speedrunSave) return;
  if (name == "6hp" && HealthManager::doubleLife) return;
  if (name == "coinDetector" && CoinHelper::boosterActive) return;
  if (name == "revive" && !firstReviveUsed) {
    firstReviveUsed = true;
    GrantReward(name);
    return;
  }
  if (name == "doubleCoins" || name == "doubleCoinsArcade" || name == "coinDetector") {
    GrantReward(name);
    return;
  }
  if (name != "100coins" && name != "revive" && name != "missionLife") return;
  reward = name;
  // With no advert loaded nothing happens; the offer's button was not pressable then.
  if (!_isRewardedLoaded) eng::log::Info("AdsManager: no advert loaded for '{}'", name);
}

namespace {

void HideEndGameButton(const char* name) {
  if (eng::Object* b = eng::World().FindPath(std::string(AdsManager::kEndGameButtons) + name)) b->SetActive(false);
}

}  // namespace

void AdsManager::GrantReward(const std::string& name) {
  if (name == "revive") {
    if (HealthManager* h = HealthManager::instance.get()) h->Revive();
  } else if (name == "doubleCoins" || name == "doubleCoinsArcade") {
    coinsDoubled = true;
    if (name == "doubleCoinsArcade") return;
    const CoinsManager* coins = CoinsManager::Instance();
    if (eng::Object* o = eng::World().Find("Collected Coins"))
      if (auto* label = o->GetComponent<eng::Text>())
        label->SetText(fmt::format("{} (x2 = {} coins)", label->GetText(), coins ? coins->GetCurrentCoinCount() * 2 : 0));
    for (const char* b : {"2x Coins", "Resume", "Fast Restart"}) HideEndGameButton(b);
  } else if (name == "coinDetector") {
    CoinHelper::boosterActive = true;
  } else if (name == "6hp") {
    HealthManager::doubleLife = true;
    if (HealthManager* h = HealthManager::instance.get()) h->DisplayDoubleLife();
  } else if (name == "100coins") {
    CoinsManager::AddTotalCoinCount(100);
    AdButton::nextCoinReward = static_cast<float>(eng::Time::time()) + AdButton::kCoinRewardCooldown;
  } else if (name == "missionLife") {
    if (MissionManager* missions = MissionManager::instance.get()) missions->GiveMissionLife();
  }
}
