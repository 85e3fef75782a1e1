#pragma once
// The launch pad entrance: the bear is thrown straight up while the camera watches from the pad's
// "Camera Pos" child, and the level loads while it is in the air.
#include "engine/audio/clip.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/progression/level_entrance.h"

class LaunchPlateform : public LevelEntrance {
 public:
  static constexpr float kPropulseDelay = 3.2f;  // s after the start
  static constexpr float kPropulseForce = 50.0f;  // units/s, straight up

  eng::AudioClipPtr launchSound;
  eng::Event startAction;  // optional, invoked when the launch starts

  void PropulsePlayer();
  // Every frame, while the child "Camera Pos" exists, the cinematic camera takes its pose.
  eng::Routine CameraRoutine();

 protected:
  void OnStartAnim() override;
};
