#pragma once
// The running daily mission in its level, on the scene object "Missions" whose children
// "Mission_<id>" hold each mission's content. On the first frame it removes itself and all that
// content when no mission of this level runs; otherwise it shows its mission, moves the bear to
// the mission's start, hides the level's normal content, puts the headset on, plays the
// introduction and takes the attempt's life. It shows the win and fail panels.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {
class Object;
}
class MissionCinematic;

class MissionController : public eng::Component {
 public:
  static constexpr int kHeadsetHat = 81;        // the virtual-reality headset, worn for the run
  static constexpr float kMusicDelay = 0.1f;    // s before the mission track fades in
  static constexpr float kSelectDelay = 0.25f;  // s before a panel's button is selected
  static constexpr float kEggHuntSeconds = 300;  // the egg hunt's countdown

  static inline eng::Handle<MissionController> instance;

  eng::Handle<eng::Object> particles;      // optional effect following the bear
  eng::Handle<eng::Object> headsetSprite;  // shown in the coin counter during a mission
  eng::Handle<MissionCinematic> missionCinematic;

  bool success = false;
  bool failed = false;

  // Once the outcome is known further calls do nothing.
  void WinMission();
  void FailMission();
  bool MissionEnded() const { return success || failed; }
  void PlayMissionCinematic();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowMission(eng::Object& mission);
  void ShowEndPanel();
  eng::Routine WinCoin();
};
