#pragma once
// The motor-driven enemy base. So far only the return to the start that the game manager asks
// of every enemy, which does nothing yet.
#include "engine/core/component.h"

class EnemyBase : public eng::Component {
 public:
  virtual void ResetPos() {}
};
