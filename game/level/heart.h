#pragma once
// A heart: it restores one heart and grows back over 30 s (or is gone for good without
// `respawn`). Touched at full health it stays where it is.
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

#include <string>

class Heart : public eng::Component {
 public:
  static constexpr int kRegrowSteps = 30;  // one a second

  eng::AudioClipPtr collectSound;
  std::string collectFX;  // effect template
  bool respawn = true;

  void Collect();

  void Start() override;

 private:
  eng::Routine Spin();
  eng::Routine CollectRoutine();
};
