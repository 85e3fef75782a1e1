#pragma once
// The advertising service of a desktop build: no network, an in-game card instead of an advert.
// A unit loads after a short wait; showing it puts the card up with a countdown and a close
// button: a card left up to the end is a completed showing, one closed early a skipped one. It
// can be told to fail loading or showing, and a data-folder file scripts it for headless runs
// ("local_ads.json": {"failLoad": bool, "failShow": bool, "closeAfter": seconds}).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/platform/ad_service.h"

#include <set>
#include <string>

namespace eng {
class Text;
}  // namespace eng

class LocalAdProvider : public eng::Component, public eng::AdService {
 public:
  static inline const char* const kScriptFile = "local_ads.json";

  float loadDelay = 1.0f;    // s of real time before a requested unit is loaded
  float showSeconds = 5.0f;  // s of real time the card stays up before it counts as watched
  float closeAfter = -1;     // s after which the card closes itself as the player would; -1: never
  bool failLoad = false;
  bool failShow = false;
  eng::Handle<eng::Object> card;       // the card, inactive until shown
  eng::Handle<eng::Text> countdown;    // the seconds left

  void Initialize(const std::string& gameId, bool testMode, eng::AdListener* listener) override;
  void Load(const std::string& unit) override;
  void Show(const std::string& unit) override;
  bool IsShowing() const override { return !showing_.empty(); }
  // The card's close button: before the end a skip, after it the end of a watched showing.
  void Close();
  bool IsLoaded(const std::string& unit) const { return loaded_.count(unit) > 0; }

  void Awake() override;
  void Update() override;

 private:
  void End(eng::AdCompletion state);
  void ShowCountdown();

  eng::AdListener* listener_ = nullptr;
  std::string loading_;  // the unit waiting for its load
  double loadAt_ = 0;    // real time of that load
  std::set<std::string> loaded_;
  std::string showing_;  // the unit on the card
  double shownAt_ = 0;
};
