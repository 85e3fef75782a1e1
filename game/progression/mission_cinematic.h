#pragma once
// The introduction of one daily mission: the shot queue its "Mission_" object carries, shown once
// per process and again after each 10:00 reset, or when the level's tip zone asks for it again.
#include "engine/core/component.h"
#include "game/cinematics/cinematic.h"

#include <vector>

class MissionCinematic : public eng::Component {
 public:
  // The next mission start shows its introduction.
  static inline bool playCinematic = true;

  std::vector<Cinematic> cinematics;  // scene: the introduction's shots

  // Plays the queue while the flag is set, then clears it.
  void PlayCinematic();
};
