/*
 * Finds the player's camera at start, then each frame places the emitter heightOffset above it,
 * shifted by the player's dir if there is a player.
 */
#include "game/level/scenery/weather_particles.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_controller.h"
#include "game/player/player_controller.h"

#include <algorithm>

TWK_COMPONENT(WeatherParticles) {
  t.field("heightOffset", &WeatherParticles::heightOffset);
  t.field("bounds", &WeatherParticles::bounds);
  t.field("particleEmitterSize", &WeatherParticles::particleEmitterSize);
}

void WeatherParticles::Start() {
  CameraManager* cams = CameraManager::Instance();
  if (cams && cams->playerCameraController) camTransform = &cams->playerCameraController->object();
}

void WeatherParticles::Update() {
  if (!camTransform) return;
  eng::Vec3 p = camTransform->transform().position() + eng::Vec3(0, heightOffset, 0);
  if (const PlayerController* player = PlayerController::instance.get()) p += player->dir;
  // The test includes height, so a point above the box also comes here; an x or z already inside
  // passes the clamp unchanged, and y is left as it was.
  if (!bounds.Contains(p)) {
    p.x = std::clamp(p.x, bounds.Min().x, bounds.Max().x);
    p.z = std::clamp(p.z, bounds.Min().z, bounds.Max().z);
  }
  transform().setPosition(p);
}
