/*
 * Orbits the followed object each late frame: input moves the target yaw (x) and pitch (y), the
 * current angles ease towards them, and the camera is placed and aimed from the eased angles.
 * EnableCamera does the setup as well as the switching, so the call in Awake also tries to attach
 * the camera to the rig.
 */
#include "game/camera/vureze_camera.h"

#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/core/twk_input.h"
#include "game/hive/playable_vureze.h"

#include <cmath>

TWK_COMPONENT(VurezeCamera) {
  t.field("vCam", &VurezeCamera::vCam)
      .field("followed", &VurezeCamera::followed)
      .field("disableTargetY", &VurezeCamera::disableTargetY)
      .field("_playerPosOffset", &VurezeCamera::_playerPosOffset);
  t.state("_targetRot", &VurezeCamera::_targetRot).state("_currentRot", &VurezeCamera::_currentRot);
  t.method("EnableCamera", &VurezeCamera::EnableCamera);
}

void VurezeCamera::Awake() { EnableCamera(false); }

void VurezeCamera::EnableCamera(bool enable) {
  if (!vCam) vCam = GetComponent<eng::VirtualCamera>();
  // Under the rig once there is one (the rig may be created after this camera).
  if (!initialised_)
    if (CameraManager* m = CameraManager::Instance()) {
      // Set only once a manager exists, so a call made too early leaves the move under the rig to
      // a later one.
      initialised_ = true;
      if (object().parent() != &m->object()) object().SetParent(&m->object());
    }
  object().SetActive(enable);
  if (vCam) vCam->priority = enable ? kPriority : 0;
}

void VurezeCamera::SetTargetRot(const eng::Vec2& rot) {
  _targetRot = rot;
  // Restarts the three-second idle wait, without which LateUpdate could pull the given pitch
  // straight back to 20.
  _lastCameraMove = static_cast<float>(eng::Time::time());
}

eng::Quat VurezeCamera::GetFreeCamTargetRot() const { return eng::Euler(_currentRot.y, _currentRot.x, tilt); }

void VurezeCamera::LateUpdate() {
  if (!PlayableVureze::IsActive()) return;
  PlayableVureze* companion = PlayableVureze::Instance();
  if (!followed) followed = &companion->object();
  const float dt = eng::Time::deltaTime();
  const double now = eng::Time::time();
  const eng::Vec3 move = companion->_dir;
  const float speed = std::sqrt(move.x * move.x + move.z * move.z);
  const eng::Vec2 look = TWKInput::cameraInput * (150.0f * dt) + TWKInput::touchCameraDrag;

  // The stick is a rate scaled by frame time, the drag is not. At 60 frames a second a stick value
  // of 0.1 gives 0.25, whose square 0.0625 just passes.
  if (glm::dot(look, look) > 0.06f) {
    _lastCameraMove = static_cast<float>(now);
    const float k = CameraController::cameraDragSensitivity * (CameraController::invertCamera ? -1.0f : 1.0f);
    _targetRot.x += k * look.x;
    _targetRot.y = eng::Clamp(_targetRot.y - k * look.y, -50.0f, 70.0f);
  } else if (now >= static_cast<double>(_lastCameraMove) + 3.0) {
    if (!disableTargetY) _targetRot.y = 20.0f;
    if (std::abs(TWKInput::moveInput().x) > 0.1f) {
      // Zero when the view runs along the companion's facing and largest side-on; squaring keeps
      // the swing gentle near alignment.
      const float d = -glm::dot(transform().forward(), followed->transform().right());
      _targetRot.x += dt * speed * d * d * eng::Sign(d) * -4.0f;
    }
  }
  if (TWKInput::holdTouchCameraDrag) _lastCameraMove = static_cast<float>(now);
  // A frame of 0.02 s closes 16% of the gap; from 0.125 s on the clamp closes all of it instead of
  // overshooting.
  _currentRot = eng::Lerp(_currentRot, _targetRot, eng::Clamp01(8.0f * dt));
  _currentDistance = kDistance;

  const eng::Transform& f = followed->transform();
  const eng::Quat& g = _vurezeGravityRotation;
  // At pitch 20 and yaw 0 this is about 5.1 up and 14.1 back, before the gravity rotation.
  const eng::Vec3 orbit = eng::Euler(_currentRot.y, _currentRot.x, 0.0f) * eng::Vec3(0.0f, 0.0f, -_currentDistance);
  const eng::Vec3 pos = f.position() + f.rotation() * _playerPosOffset + g * orbit;
  const eng::Quat rot = eng::LookRotation(g * (GetFreeCamTargetRot() * eng::kVec3Forward), g * eng::kVec3Up);
  if (vCam) vCam->ForceCameraPosition(pos, rot);
  else transform().SetPositionAndRotation(pos, rot);
}
