#pragma once
// The free player camera: an orbit around the player's head, turned by the camera stick and touch
// drags, swinging back behind the player 3 s after the last manual move, pulled in by walls and
// levelled under ceilings, zoomed out with speed, rolled slightly in turns, following the car.
// Computed after every frame and forced onto its own virtual camera; frozen while the time scale
// is below 0.1.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "game/camera/camera_mode.h"

#include <cstdint>

namespace eng {
class VirtualCamera;
class Object;
}  // namespace eng

class CameraController : public eng::Component {
 public:
  // Carried by cinematic shots and teleports.
  using CameraMode = ::CameraMode;

  static constexpr float kHeadHeight = 0.4f;
  static constexpr float kDefaultPitch = 20.0f;
  static constexpr float kDefaultFov = 60.0f;
  static constexpr float kManualHold = 3.0f;  // seconds after a manual move before auto follow

  eng::Handle<eng::VirtualCamera> vCam;
  // The followed transform: set by the scene, else the player.
  eng::Handle<eng::Object> player;
  int wallCheckLayers = 0;
  float lastCameraMove = -2.0f;
  eng::Vec3 startPos{0.0f};
  float vehicleCameraAngle = 0.0f;
  static inline float cameraDragSensitivity = 1.0f;
  static inline bool invertCamera = false;
  eng::Vec2 targetRot{0.0f};   // x yaw, y pitch, degrees
  eng::Vec2 currentRot{0.0f};
  float currentDistance = 6.0f;
  bool disableTargetY = false;
  bool disableTilt = false;
  float tilt = 0.0f;
  bool overrideFOV = false;

  // Re-seats the camera at newPos looking at the head; automatic follow resumes at once.
  void SetCameraPos(const eng::Vec3& newPos);
  // Takes the yaw of the view from newPos (pitch 20, no roll) without moving; the distance stays.
  void SetCameraPosNormalized(const eng::Vec3& newPos);
  void GotoStartPos();
  // Swings behind the player the short way round and clears the input facade's centre request.
  void CenterCamera();
  // Target yaw, reached the short way round.
  void SetHorizontalRotation(float newRot);
  // Counts as a manual move.
  void SetTargetRot(const eng::Vec2& rot);
  void StopDrag();
  void ZoomKick(float offset);
  float GetFov() const;
  void SetFov(float fov);
  eng::Vec3 GetFreeCamTargetPos();
  eng::Quat GetFreeCamTargetRot() const;
  void WallCheck();
  // The main camera's first child (particles seen while paused) shown or hidden.
  void TogglePauseParticles(bool enable);
  bool IsPlayerTooClose() const;
  void SetFogEnabled(bool enable);

  eng::Vec3 GetPlayerHeadPos() const;
  // The followed transform, taking the player's when none is set.
  eng::Object* ResolvePlayer();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void CameraStep(float dt);
  // Moves the current yaw by whole turns so that the turn to the target yaw is at most 180.
  void UnwrapCurrentYaw();
};
