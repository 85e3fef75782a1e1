#pragma once
// The level timer. So far only the calls the game manager makes: the timer stops and keeps
// its time.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class TimerManager : public eng::Component {
 public:
  static inline eng::Handle<TimerManager> instance;

  bool timerStarted = false;
  float timer = 0;
  // The run time kept across a hive checkpoint reload.
  static inline float respawnCheckpointTime = 0;

  void StopTimer() { timerStarted = false; }
  void SaveRespawnCheckpointTime() { respawnCheckpointTime = timer; }

  void Awake() override { instance = this; }
};
