#pragma once
// A piano key: sounds its note when the bear stands on it and dips for half a second; a bear that
// stays on it plays it again every half second.
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/level/player_collision_detector.h"

#include <array>
#include <cstdint>

class PianoKey : public eng::Component, public IPlayerCollisionDetector {
 public:
  std::int32_t keyID = 0;  // index into pitch
  eng::AudioClipPtr sound;
  // Percent, about a semitone a key; entry 9 is the clip's own pitch.
  std::array<std::int32_t, 12> pitch{59, 63, 67, 71, 75, 79, 84, 90, 94, 100, 106, 112};
  bool canPlay = true;

  void OnPlayerCollision() override;
  eng::Routine KeyRoutine();
};
