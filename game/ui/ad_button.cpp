/*
 * Keeps an offer button in step with the advert loader. OnEnable finds the button and label, then
 * either locks the offer or starts Watch, which sits out any coin cooldown and from then on polls
 * readiness once a second. The cooldown time is static, so it is shared between buttons and
 * outlives each of them.
 */
#include "game/ui/ad_button.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/core/ads_manager.h"
#include "game/core/health_manager.h"
#include "game/core/language_manager.h"
#include "game/core/save_manager.h"
#include "game/core/timer_manager.h"
#include "game/level/coin_helper.h"
#include "game/ui/translate_ui.h"

#include <cmath>

TWK_COMPONENT(AdButton) {
  t.field("isCoinReward", &AdButton::isCoinReward);
  t.field("isCoinDetector", &AdButton::isCoinDetector);
  t.field("isDoubleLife", &AdButton::isDoubleLife);
  t.state("textKey", &AdButton::textKey);
  t.state("previousState", &AdButton::previousState);
}

// The variable exists only so that its initializer registers the static during program start-up.
[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("AdButton", "nextCoinReward", &AdButton::nextCoinReward);
  return true;
}();

void AdButton::OnEnable() {
  // A button enabled again starts from "not ready", so its first look shows the true state.
  previousState = false;
  button = GetComponentInChildren<eng::Button>(true);
  display = GetComponentInChildren<eng::Text>(true);
  eng::Text* label = display.get();
  if (!label) return;
  const TranslateUI* tr = label->GetComponent<TranslateUI>();
  textKey = tr ? tr->key : label->GetText();
  eng::Button* b = button.get();
  // An offer that is already in effect, or any offer in a speedrun save, stays locked: Watch is
  // not started, so this component does not unlock the button until it is enabled again.
  if (SaveManager::speedrunSave || (isCoinDetector && CoinHelper::boosterActive) ||
      (isDoubleLife && HealthManager::doubleLife)) {
    if (b) b->SetInteractable(false);
    return;
  }
  StartRoutine(Watch());
}

void AdButton::ShowLabel(const std::string& text) {
  if (eng::Text* label = display.get()) label->SetText(text);
}

eng::Routine AdButton::Watch() {
  co_await eng::EndOfFrame();
  const std::string name = LanguageManager::GetText(textKey);
  if (eng::Button* b = button.get()) b->SetInteractable(false);
  ShowLabel(name + "\n" + LanguageManager::GetText("ui_load_ad"));
  if (isCoinReward) {
    while (nextCoinReward > eng::Time::time()) {
      // Rounded down to whole seconds: with nextCoinReward at 200 and the time at 124.4, 75 is
      // shown. The button stays disabled throughout, as only the loop below enables it.
      const float left = std::floor(nextCoinReward - static_cast<float>(eng::Time::time()));
      ShowLabel(name + " - " + TimerManager::SecondToTime(left, false));
      co_await eng::WaitSeconds(1);
    }
    ShowLabel(name);
  }
  while (true) {
    const bool ready = AdsManager::IsRewardedReady();
    // The label changes only when readiness does. Outside the coin offer the loading text
    // therefore stays until an advert is first ready; if readiness is lost later, the plain name
    // remains and just the button is disabled.
    if (ready != previousState) ShowLabel(name);
    previousState = ready;
    if (eng::Button* b = button.get()) b->SetInteractable(ready);
    co_await eng::WaitSeconds(1);
  }
}
