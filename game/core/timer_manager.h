#pragma once
// The level timer of the running scene and the whole-run timer of a speedrun slot. The level
// timer starts by itself on the player's first move (not in the first 0.5 s of the scene, not
// during a cinematic or a load) and is stopped by a death or a freed bear; a stopped timer starts
// again from its value on the next move. The whole-run timer counts across scenes from the first
// timed move until the end of the game. SecondToTime is the one format of every run time.
//
// Both routines belong to this component's object. Should that object be switched off and on
// again, the per-frame step starts the routines that ought to be running once more.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

#include <string>

namespace eng {
class Text;
}

class TimerManager : public eng::Component {
 public:
  static inline eng::Handle<TimerManager> instance;

  eng::Handle<eng::Text> timerDisplay;          // its parent is the timer panel
  eng::Handle<eng::Text> speedrunTimerDisplay;  // its parent is the run-timer panel
  float timer = 0;
  static inline float speedrunTimer = 0;
  bool countDown = false;
  bool timerStarted = false;
  bool autoStart = true;
  static inline bool speedrunFinished = false;
  // Level time carried into a reload at a hive checkpoint.
  static inline float respawnCheckpointTime = 0;

  // Minutes (unbounded), ":", seconds, and with showMs "." and hundredths (truncated), each at
  // least two digits; negative times read as zero.
  static std::string SecondToTime(float seconds, bool showMs);

  void StartTimer();
  // The routine ends at its next step; the time is kept.
  void StopTimer() { timerStarted = false; }
  float GetTimer() const { return timer; }
  void SetTimer(float t);
  bool IsTimerStarted() const { return timerStarted; }
  void SetCountDown(bool c) { countDown = c; }
  void SetAutoStart(bool a) { autoStart = a; }
  void SaveRespawnCheckpointTime() { respawnCheckpointTime = timer; }
  // Only in a speedrun slot in the hive: the run is over and the credits show its time.
  void EndSpeedrunTimer();
  // The timer panel, in levels only, when asked for or when the running mission needs it.
  void ShowTimer(bool show);
  void UpdateTimerDisplay();

  void Awake() override { instance = this; }
  void Start() override;
  void Update() override;

 private:
  eng::Routine TimerRoutine();
  eng::Routine SpeedrunRoutine();
  void StartSpeedrunRoutine();

  eng::RoutineHandle timerRoutine_;
  eng::RoutineHandle speedrunRoutine_;
  bool speedrunCounting_ = false;  // the whole-run routine belongs to this scene
};
