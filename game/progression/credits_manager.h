#pragma once
// The playable credits. So far only the flag the end of the whole run sets.
#include "engine/core/component.h"

class CreditsManager : public eng::Component {
 public:
  // The credits show the whole-run time (set when a speedrun ends in the hive).
  static inline bool displaySpeedrunTime = false;
};
