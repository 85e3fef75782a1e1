#pragma once
// Blinks a model's eyes at random intervals with the blink clip of its clip player.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {
class ClipPlayer;
}

class EyesBlink : public eng::Component {
 public:
  float minBlinkTime = 1;  // seconds
  float maxBlinkTime = 5;
  eng::Handle<eng::ClipPlayer> _anim;

  void Start() override;
  void OnEnable() override;

 private:
  eng::Routine BlinkLoop();
};
