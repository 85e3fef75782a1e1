#pragma once
// A tip zone. So far only the process-wide switch of the companion's tips.
#include "engine/core/component.h"

class VurezeTipTrigger : public eng::Component {
 public:
  // Tips are shown (the "vurezeTips" setting).
  static inline bool activated = true;
};
