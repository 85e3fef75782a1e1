#pragma once
// The camera rig. So far only the death camera switch, recorded until the rig's cameras exist.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class CameraManager : public eng::Component {
 public:
  static inline eng::Handle<CameraManager> instance;

  bool deathCamEnabled = false;

  void EnableDeathCam(bool enable) { deathCamEnabled = enable; }

  void Awake() override { instance = this; }
};
