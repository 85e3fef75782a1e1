#pragma once
// One teleport request, built by the caller and read by the wipe only.
#include "engine/math/math.h"
#include "game/camera/camera_mode.h"

#include <functional>
#include <utility>

class TeleportParameters {
 public:
  eng::Vec3 playerPosition{0.0f};
  eng::Vec3 cameraPosition{0.0f};
  std::function<void()> onTeleportAction;  // run while the screen is covered; may be empty
  CameraMode newCameraMode = CameraMode::Free;
  bool dealDamageOnTeleport = false;  // the player loses a heart on arrival
  bool onlyPlayAnimation = false;     // only the wipe and the action: nothing is moved

  TeleportParameters(const eng::Vec3& playerPosition, const eng::Vec3& cameraPosition,
                     std::function<void()> onTeleportAction, CameraMode newCameraMode,
                     bool dealDamageOnTeleport, bool onlyPlayAnimation)
      : playerPosition(playerPosition),
        cameraPosition(cameraPosition),
        onTeleportAction(std::move(onTeleportAction)),
        newCameraMode(newCameraMode),
        dealDamageOnTeleport(dealDamageOnTeleport),
        onlyPlayAnimation(onlyPlayAnimation) {}
  TeleportParameters(const eng::Vec3& playerPosition, const eng::Vec3& cameraPosition)
      : playerPosition(playerPosition), cameraPosition(cameraPosition) {}
  // The wipe alone around an action.
  explicit TeleportParameters(std::function<void()> onTeleportAction)
      : onTeleportAction(std::move(onTeleportAction)), onlyPlayAnimation(true) {}
};
