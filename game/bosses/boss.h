#pragma once
// The boss framework. So far only the level's boss and the pause calls, which do nothing yet.
// The current boss pauses when the game-over screen opens and resumes on a revive; a boss that
// overrides Awake calls Boss::Awake, which listens for those.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class Boss : public eng::Component {
 public:
  static inline eng::Handle<Boss> currentBoss;

  virtual void PauseBoss() {}
  virtual void ResumeBoss() {}

  void Awake() override;
};
