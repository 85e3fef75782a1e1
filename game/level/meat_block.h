#pragma once
// A meat block over an acid pool: the first stomp sinks it one unit, greys it and lowers the acid
// by one unit over a second. Several blocks may lower the same acid.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/level/stomp_detector.h"

class MeatBlock : public StompDetector {
 public:
  eng::Handle<eng::Object> acid;  // scene: the acid surface
  bool isStomped = false;

  void OnPlayerStomp() override;
  eng::Routine LowerAcid();
};
