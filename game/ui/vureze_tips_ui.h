#pragma once
// The companion's tip bubble in the heads-up display: tips queued by text key, shown one after
// another, each for one play of the bubble's animation (show, hold, hide). Cinematics and
// teleports clear it.
//
// The component sits on an object that stays active (the game manager's), not on the bubble:
// the heads-up display is switched off by cinematics, teleports and menus, and a queue routine
// owned by the bubble would end there and never come back. A tip queued while no routine runs
// starts one.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/singleton_behavior.h"

#include <string>
#include <vector>

namespace eng {
class ClipPlayer;
class Text;
}  // namespace eng

class VurezeTipsUI : public SingletonBehavior<VurezeTipsUI> {
 public:
  // The bubble closes this long before its animation ends when skipped.
  static constexpr float kSkipTail = 0.8f;

  eng::Handle<eng::Object> tipsUI;  // the bubble
  eng::Handle<eng::ClipPlayer> _animation;
  eng::Handle<eng::Text> textDisplay;
  std::vector<std::string> _tipsQueue;  // the first one is on screen

  void AwakeAfterSingleton() override;
  // Queues a tip when tips are switched on.
  void ShowTip(const std::string& key);
  // The bubble closes at once (bound to the bubble).
  void SkipTip();
  void SetAnimationSpeed(float speed);
  // Empties the queue and hides the bubble.
  void DisableTipUI();

  bool IsShowing() const { return queueRoutine_.running(); }

 private:
  eng::Routine TipsQueue();

  eng::RoutineHandle queueRoutine_;
};
