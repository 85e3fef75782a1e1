#pragma once
// The shrinking machine entrance: the camera watches from the side while the machine shrinks the
// bear along a curve, and the level loads once it is tiny.
#include "engine/audio/clip.h"
#include "engine/core/routine.h"
#include "engine/math/curve.h"
#include "game/progression/level_entrance.h"

class ShrinkingMachine : public LevelEntrance {
 public:
  static constexpr float kShrinkWait = 2.0f;  // s before the shrinking starts

  eng::Curve sizeCurve;  // time 0 to 1 -> the player's uniform scale
  eng::AudioClipPtr sound;

  eng::Routine Shrink();

 protected:
  void OnStartAnim() override;
};
