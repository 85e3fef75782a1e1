#pragma once
// The hive world's manager. So far only its checkpoints.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class HiveManager : public eng::Component {
 public:
  static inline eng::Handle<HiveManager> instance;
  // The checkpoint the next load of the hive starts from; 0 or less: the beginning.
  static inline int targetRespawnCheckpoint = 0;

  int currentCheckpoint = 0;

  void SetCheckpoint(int n) { currentCheckpoint = n; }

  void Awake() override { instance = this; }
};
