#include "game/core/ads_manager.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

TWK_COMPONENT(AdsManager) { t.method("ShowRewardedAd", &AdsManager::ShowRewardedAd); }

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
