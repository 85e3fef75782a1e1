#pragma once
// The boss framework. So far only the level's boss and the pause calls, which do nothing yet.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class Boss : public eng::Component {
 public:
  static inline eng::Handle<Boss> currentBoss;

  virtual void PauseBoss() {}
  virtual void ResumeBoss() {}
};
