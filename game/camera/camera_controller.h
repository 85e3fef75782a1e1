#pragma once
// The free camera. So far only its camera modes and the pause particles.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class CameraController : public eng::Component {
 public:
  enum class CameraMode { Free = 0, Fixed = 1, Focus = 2, Wait = 3 };

  static inline eng::Handle<CameraController> instance;

  // Shows (true) or hides the first child of the camera's object, the particles seen while paused.
  void TogglePauseParticles(bool enable);

  void Awake() override { instance = this; }
};
