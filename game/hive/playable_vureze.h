#pragma once
// The companion played in the last world. So far only what its camera reads: whether it is being
// played and its move vector.
#include "engine/math/math.h"
#include "game/core/singleton_behavior.h"

class PlayableVureze : public SingletonBehavior<PlayableVureze> {
 public:
  bool _activated = false;  // the companion is being played
  eng::Vec3 _dir{0.0f};     // move vector of the last physics step, in the gravity frame

  // The instance exists and is being played.
  static bool IsActive() {
    PlayableVureze* v = Instance();
    return v && v->_activated;
  }
};
