#pragma once
// The orbit camera of the companion while it is played in the last world: turned by the camera
// stick and drags, swinging slowly behind it, at a fixed distance of 15, framed in the companion's
// gravity frame. No wall check, no recentring, no roll updates.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace eng {
class Object;
class VirtualCamera;
}  // namespace eng

class VurezeCamera : public eng::Component {
 public:
  static constexpr int kPriority = 20;
  static constexpr float kDistance = 15.0f;

  eng::Handle<eng::VirtualCamera> vCam;
  eng::Handle<eng::Object> followed;
  float _lastCameraMove = -2.0f;
  eng::Vec2 _targetRot{0.0f, 20.0f};
  eng::Vec2 _currentRot{0.0f, 20.0f};
  float _currentDistance = kDistance;
  bool disableTargetY = false;
  float tilt = 0.0f;
  eng::Vec3 _playerPosOffset{0.0f, 8.0f, 0.0f};
  eng::Quat _vurezeGravityRotation{1, 0, 0, 0};

  // On first use it takes its virtual camera and moves under the rig; then on (priority 20) or off.
  void EnableCamera(bool enable);
  // Counts as a manual move.
  void SetTargetRot(const eng::Vec2& rot);
  eng::Vec2 GetTargetRotation() const { return _targetRot; }
  void SetVurezeGravityRotation(const eng::Quat& g) { _vurezeGravityRotation = g; }
  eng::Quat GetFreeCamTargetRot() const;

  void Awake() override;
  void LateUpdate() override;

 private:
  bool initialised_ = false;
};
