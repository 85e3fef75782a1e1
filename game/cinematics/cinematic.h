/*
 * Carries what one shot needs as plain values, so that a queue can own copies of it; the cinematic
 * manager reads them when the shot comes up.
 */
#pragma once
// One cinematic shot, a value record.
#include "engine/core/reflect.h"
#include "engine/math/math.h"
#include "game/camera/camera_mode.h"

#include <cstdint>
#include <string>
#include <utility>

struct Cinematic {
  std::string text;  // translation key; empty = no dialogue box
  // Used by the Fixed and Wait modes; Free and Focus move no camera.
  eng::Vec3 position{0.0f};
  eng::Vec3 rotation{0.0f};  // Euler degrees
  CameraMode cameraMode = CameraMode::Free;
  float duration = 0;  // seconds; 0 = waits for any button
  std::string characterName;
  // Centre of the bounds given to a voice blip, 20 either way: 100 gives 80 and 120.
  std::uint8_t pitch = 100;
  // Added to the base of 60 in Wait mode only, so -15 gives 45.
  float fieldOfViewOffset = 0;

  Cinematic() = default;
  Cinematic(std::string text, eng::Vec3 position, eng::Vec3 rotation, CameraMode cameraMode,
            float duration, std::string characterName, std::uint8_t pitch, float fieldOfViewOffset)
      : text(std::move(text)),
        position(position),
        rotation(rotation),
        cameraMode(cameraMode),
        duration(duration),
        characterName(std::move(characterName)),
        pitch(pitch),
        fieldOfViewOffset(fieldOfViewOffset) {}

  // Accepts any builder with a field(name, member) call; a new member stays unknown to it until it
  // is listed here.
  template <class B>
  static void Describe(B& b) {
    b.field("text", &Cinematic::text);
    b.field("position", &Cinematic::position);
    b.field("rotation", &Cinematic::rotation);
    b.field("cameraMode", &Cinematic::cameraMode);
    b.field("duration", &Cinematic::duration);
    b.field("characterName", &Cinematic::characterName);
    b.field("pitch", &Cinematic::pitch);
    b.field("fieldOfViewOffset", &Cinematic::fieldOfViewOffset);
  }
};
