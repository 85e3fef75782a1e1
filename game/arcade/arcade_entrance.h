#pragma once
// The door between the hub and the arcade hall, in either direction: the hub's entrance leads in,
// the hall's exit leads back and banks the visit's coins on the way. Stepping on it parks the bear
// and opens the door's panel; cancel lets the bear go again; the panel's go plays a departure shot
// and loads the other scene 3 s later. States: idle, selecting (`playerIn`; cancel returns to
// idle), starting (cancel and the trigger are ignored from then on).
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Object;
}

class ArcadeEntrance : public eng::Component {
 public:
  static constexpr float kShotDuration = 10.0f;  // seconds of the departure shot
  static constexpr float kMusicFade = 1.0f;      // seconds
  static constexpr float kLoadDelay = 3.0f;      // seconds from go to the scene change
  static constexpr float kSelectDelay = 0.2f;    // seconds before the panel's go is selected
  static constexpr int kAchievementCoins = 500;  // coins in one visit for the arcade achievement

  eng::Handle<eng::Object> playerTarget;  // where the bear is parked
  eng::Handle<eng::Object> cameraPos;     // the departure shot's pose
  bool isExit = false;                    // the hall's way back to the hub
  bool playerIn = false;
  bool starting = false;

  void StartArcade();
  void CancelArcade();
  void LoadLevel();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  void PlayParticles() const;
};
