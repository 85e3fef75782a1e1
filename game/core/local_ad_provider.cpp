/*
 * Turns an advert into a timed card driven by frame updates: Load books a time, Update later makes
 * that booking a loaded unit or a failure, and Show puts the card up for a loaded unit. A showing
 * finishes in End, reached through Close or Update, which reports to the listener given to
 * Initialize. Waits use unscaled time, so they go on while the game's time scale is 0.
 */
#include "game/core/local_ad_provider.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/platform/files.h"
#include "engine/ui/text.h"
#include "game/core/language_manager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

TWK_COMPONENT(LocalAdProvider) {
  t.field("loadDelay", &LocalAdProvider::loadDelay);
  t.field("showSeconds", &LocalAdProvider::showSeconds);
  t.field("closeAfter", &LocalAdProvider::closeAfter);
  t.field("failLoad", &LocalAdProvider::failLoad);
  t.field("failShow", &LocalAdProvider::failShow);
  t.field("card", &LocalAdProvider::card);
  t.field("countdown", &LocalAdProvider::countdown);
  t.method("Close", &LocalAdProvider::Close);
}

void LocalAdProvider::Awake() {
  const std::string path = eng::DataFolder::PathOf(kScriptFile);
  if (!eng::FileExists(path)) return;
  const auto text = eng::ReadFile(path);
  // Parsing runs without exceptions: unreadable or malformed text gives a value that is no object,
  // so it is logged below and the fields keep their values.
  const nlohmann::json script = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!script.is_object()) {
    eng::log::Error("adverts: {} is not a record; ignored", path);
    return;
  }
  // A wrong type in a hand-written file is ignored, not a crash.
  auto read = [&](const char* key, auto& out) {
    using T = std::decay_t<decltype(out)>;
    if (!script.contains(key)) return;
    const auto& v = script[key];
    if constexpr (std::is_same_v<T, bool>) {
      if (v.is_boolean()) out = v.get<bool>();
    } else if (v.is_number()) {
      out = v.get<T>();
    }
  };
  read("failLoad", failLoad);
  read("failShow", failShow);
  read("closeAfter", closeAfter);
  read("loadDelay", loadDelay);
  read("showSeconds", showSeconds);
}

// The listener is called before this returns and its pointer is kept unowned, so it must outlive
// the provider's use of it.
void LocalAdProvider::Initialize(const std::string& /*gameId*/, bool /*testMode*/, eng::AdListener* listener) {
  listener_ = listener;
  if (listener_) listener_->OnInitializationComplete();
}

void LocalAdProvider::Load(const std::string& unit) {
  if (unit.empty() || IsLoaded(unit)) return;
  loading_ = unit;
  loadAt_ = eng::Time::unscaledTime() + std::max(0.0f, loadDelay);
}

void LocalAdProvider::Show(const std::string& unit) {
  if (!listener_) return;
  if (IsShowing()) return listener_->OnAdShowFailure(unit, "ALREADY_SHOWING", "an advert is on screen");
  // One load serves one showing: the unit is dropped here and on success alike, while the refusal
  // above leaves it loaded.
  if (failShow || !IsLoaded(unit)) {
    loaded_.erase(unit);
    return listener_->OnAdShowFailure(unit, failShow ? "INTERNAL_ERROR" : "NOT_READY",
                                      failShow ? "the local card was told to fail" : "the unit is not loaded");
  }
  loaded_.erase(unit);
  showing_ = unit;
  shownAt_ = eng::Time::unscaledTime();
  if (eng::Object* c = card.get()) c->SetActive(true);
  ShowCountdown();
  listener_->OnAdShowStart(unit);
}

void LocalAdProvider::Close() {
  if (!IsShowing()) return;
  const bool watched = eng::Time::unscaledTime() - shownAt_ >= showSeconds;
  End(watched ? eng::AdCompletion::Completed : eng::AdCompletion::Skipped);
}

void LocalAdProvider::End(eng::AdCompletion state) {
  // Copied and cleared before the callback, so the listener already finds IsShowing false and can
  // start another showing.
  const std::string unit = showing_;
  showing_.clear();
  if (eng::Object* c = card.get()) c->SetActive(false);
  if (listener_) listener_->OnAdShowComplete(unit, state);
}

void LocalAdProvider::ShowCountdown() {
  eng::Text* label = countdown.get();
  if (!label) return;
  // Rounded up, so with 5 s to show, 0.3 s in reads 5 and 4.2 s in reads 1.
  const double left = std::max(0.0, showSeconds - (eng::Time::unscaledTime() - shownAt_));
  label->SetText(fmt::format("{} {}", LanguageManager::GetText("ui_ad_reward_in"), static_cast<int>(std::ceil(left))));
}

void LocalAdProvider::Update() {
  const double now = eng::Time::unscaledTime();
  if (!loading_.empty() && now >= loadAt_) {
    // Cleared before the callback, so a Load made by the listener inside it stays as a new
    // request.
    const std::string unit = loading_;
    loading_.clear();
    if (failLoad) {
      if (listener_) listener_->OnAdFailedToLoad(unit, "NO_FILL", "the local card was told to fail");
    } else {
      loaded_.insert(unit);
      if (listener_) listener_->OnAdLoaded(unit);
    }
  }
  if (!IsShowing()) return;
  const double shown = now - shownAt_;
  // With showSeconds 5, closeAfter 2 ends as Skipped at 2 s; closeAfter 7 is not reached, since
  // the next line completes the showing at 5 s.
  if (closeAfter >= 0 && shown >= closeAfter) return Close();
  if (shown >= showSeconds) return End(eng::AdCompletion::Completed);
  ShowCountdown();
}
