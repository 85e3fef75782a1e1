#pragma once
// The running daily mission's controller in its level. So far only the failure a death hands
// over (it listens to the game manager's death notice) and the win a mission object reports,
// recorded until the mission screens exist.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class MissionController : public eng::Component {
 public:
  static inline eng::Handle<MissionController> instance;

  bool success = false;
  bool failed = false;

  // Once the outcome is known further calls do nothing.
  void FailMission() {
    if (!success && !failed) failed = true;
  }

  void WinMission() {
    if (!success && !failed) success = true;
  }

  // Plays the mission's introduction; the mission screens come later.
  void PlayMissionCinematic() {}

  void Awake() override;
};
