#pragma once
// The scene's camera rig: the main camera with its brain and the virtual cameras that take over
// by priority (free < companion 20 < studio 50 < fixed 80 < focus 90 < cinematic 100 < death 200).
// Owns the blend time, the screen shake and the far clip plane. A camera that is off has
// priority 0 and its object deactivated.
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "game/core/singleton_behavior.h"

namespace eng {
class Camera;
class CameraBrain;
class CameraNoise;
class Transform;
class VirtualCamera;
}  // namespace eng

class CameraController;

class CameraManager : public SingletonBehavior<CameraManager> {
 public:
  static constexpr int kFixedPriority = 80;
  static constexpr int kFocusPriority = 90;
  static constexpr int kCinematicPriority = 100;
  static constexpr int kDeathPriority = 200;
  static constexpr float kSmoothBlend = 0.5f;

  eng::Handle<eng::Camera> mainCamera;
  eng::Handle<eng::VirtualCamera> playerVCam;
  eng::Handle<eng::VirtualCamera> waitVCam;
  eng::Handle<eng::VirtualCamera> fixedVCam;
  eng::Handle<eng::VirtualCamera> focusVCam;
  eng::Handle<eng::VirtualCamera> deathVCam;
  float defaultFarClipPlane = 350.0f;
  eng::Handle<eng::CameraBrain> brain;
  eng::Handle<CameraController> playerCameraController;

  // The registered rig's main camera; none without a rig.
  static eng::Camera* Cam();
  // The rig's main camera, else the scene's main camera; none without either.
  static eng::Camera* ViewCamera();

  // Every special camera off and the shake reset: only the free (or companion) camera is live.
  void ResetCameras();
  void EnableCinematicVcam(bool enable);
  // Place the cinematic camera only.
  void SetCinematicVCamTransform(const eng::Vec3& position, const eng::Vec3& eulerDegrees);
  void SetCinematicVCamTransform(const eng::Vec3& position, const eng::Quat& rotation);
  void SetCinematicVCamTransform(const eng::Transform& t);
  // The fixed camera is on exactly while it has a target to look at.
  void SetFixedCamTarget(eng::Transform* target);
  // The fixed camera on looking at the player, or off.
  void EnableFixedVcam(bool enable);
  void SetFixedVCamPosition(const eng::Vec3& position);
  // The focus camera is on exactly while it has a target: it follows the player and looks at it.
  void SetFocusCamTarget(eng::Transform* target);
  void EnableDeathCam(bool enable);
  // Looks from the player's position + its rotation x (3, 3, 3) toward the player.
  eng::Quat DeathCameraRotation() const;
  // Re-seats the free camera behind the player from the current view, so that the blend back
  // from a special camera ends where the view was. Nothing without a player.
  void ForceMovePlayerCam();
  // Free, cinematic, fixed and focus cameras (not the death camera).
  void SetFarClipPlane(float distance);
  // Default blend 0.5 s, or a cut.
  void EnableSmoothTransition(bool enable);
  void SetTransitionSmoothing(float duration);
  // Shakes the live virtual camera with amplitude x 4, fading out over `duration`. A live camera
  // without noise is not shaken.
  void ShakeScreen(float amplitude, float duration);
  // Stops the shake and zeroes the noise of the free, cinematic, fixed and focus cameras.
  void ResetCameraShake();
  // The camera's noise component, or none.
  static eng::CameraNoise* GetNoiseComponent(eng::VirtualCamera* vcam);

  void AwakeAfterSingleton() override;
  void Start() override;

  // The running shake, if any (tests and the dump).
  const eng::RoutineHandle& shakeRoutine() const { return shake_; }

 private:
  // Pause particles of the free camera, the death camera on a death and off on a revive.
  void ListenToGame();
  eng::Routine Shake(eng::Handle<eng::CameraNoise> noise, float amplitude, float duration);
  eng::Transform* PlayerTransform() const;

  eng::RoutineHandle shake_;
};
