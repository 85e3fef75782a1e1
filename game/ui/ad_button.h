#pragma once
// An interface button that offers a reward: pressable only while a rewarded advert is loaded, so
// an offer never opens a confirmation that cannot be answered. Its label says when the advert is
// still loading, and the 100-coin offer counts down its two-minute wait. The click itself is bound
// in the scene to GameManager::ConfirmRewardedAd with the reward's name.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

#include <string>

namespace eng {
class Button;
class Text;
}  // namespace eng

class AdButton : public eng::Component {
 public:
  // The 100-coin offer's wait after it was taken, seconds of game time.
  static constexpr float kCoinRewardCooldown = 120;
  // Game time before which the 100-coin offer waits.
  static inline float nextCoinReward = -1;

  eng::Handle<eng::Button> button;
  bool isCoinReward = false;   // the 100-coin offer
  bool isCoinDetector = false; // the coin arrow
  bool isDoubleLife = false;   // six hearts
  eng::Handle<eng::Text> display;
  std::string textKey;         // the label's translation key (or its text)
  bool previousState = false;  // the readiness last shown

  void OnEnable() override;

 private:
  eng::Routine Watch();
  void ShowLabel(const std::string& text);
};
