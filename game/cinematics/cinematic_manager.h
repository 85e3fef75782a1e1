#pragma once
// The scene's cinematic player: queues of shots (Cinematic records), each of which may move a
// camera of the rig and show a dialogue box whose line is typed out letter by letter, speaking in
// voice blips. While it runs (`isRunning`) the heads-up display is hidden and the game holds:
// no movement input, no pause, no timer start. A shot ends after its duration, or, with duration
// 0, on any button (typing first completes the line). At the end the last shot's camera is undone
// and a one-shot callback runs.
//
// A queue is held by value: a single shot is copied, and so is an array, so a queue keeps
// playing when the object that started it (a trigger that removes itself) is gone.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/camera/camera_mode.h"
#include "game/cinematics/cinematic.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Text;
}

class CinematicManager : public eng::Component {
 public:
  static constexpr float kSkipDelay = 0.1f;   // buttons count this long after a shot appeared
  static constexpr float kBaseFov = 60.0f;
  static constexpr float kLetterRaise = 15.0f;

  static inline eng::Handle<CinematicManager> instance;

  bool isRunning = false;
  eng::Handle<eng::Object> cinematicUI;  // the dialogue panel
  eng::Handle<eng::Text> _cinematicText, _characterText;
  std::vector<Cinematic> _cinematicQueue;
  // Index of the shot on screen; as wide as the queue can be long.
  std::size_t _currentCinematic = 0;
  std::string voice;  // template of a voice blip: an audio source with an AutoDestroy
  bool _canSkip = false;
  bool _animationRunning = false;
  float charsPerSecond = 50;
  bool movePlayerCameraOnEnd = true;
  CameraMode _lastUsedCameraMode = CameraMode::Free;
  std::function<void()> callback;  // one-shot end callback

  // Refused without a game manager, or while the player is dead unless `bypassPlayerDeath` (the
  // death flow's wait shot). The running shot's camera is left as it is. True when it started.
  bool StartCinematic(const Cinematic& cinematic, bool bypassPlayerDeath = false);
  // Refused as above (no bypass); an empty queue is refused with a log line. A running
  // cinematic's last camera is undone first.
  void StartCinematicQueue(const std::vector<Cinematic>& cinematics);
  void EndCinematic();
  // The end callback becomes `cb` at the end of this frame, so a callback that sets the next one
  // keeps it.
  void SetCallback(std::function<void()> cb);
  void SetCallback(const eng::Event& e);
  eng::Routine SetCallbackDelayed(std::function<void()> cb);

  // The shot on screen; none when idle.
  const Cinematic* CurrentShot() const {
    return _currentCinematic < _cinematicQueue.size() ? &_cinematicQueue[_currentCinematic] : nullptr;
  }

  void NextCinematic();
  void SkipAnimation();
  void CanSkip() { _canSkip = true; }
  // The typewriter, started and stopped by name.
  eng::Routine TextAnimation();

  void Awake() override;
  void Update() override;

 private:
  // A death ends any shot and holds the camera in an endless wait shot.
  void StartDeathShot();
  void ShowCinematic(const Cinematic& cinematic);
  void AnimateVertices(float visibleCharCount);
  void VoiceBlip(int pitch);
  void StopTyping();
  void UndoLastCamera() const;

  eng::RoutineHandle canSkipRoutine_;
};
