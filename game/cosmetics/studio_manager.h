#pragma once
// The studio shop. So far only whether it is open: it never is yet.
#include "engine/core/component.h"

class StudioManager : public eng::Component {
 public:
  static inline bool isRunning = false;
};
