#pragma once
// An animated cutscene: its animator moves a camera of the scene (and the cutscene's own
// objects), and the cinematic camera follows that camera until the animation reaches its state
// named "Exit". The player is parked out of the way meanwhile unless told otherwise.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace eng {
class Animator;
class Camera;
}  // namespace eng

class CutsceneAnimationController : public eng::Component {
 public:
  static constexpr float kShotDuration = 9999;

  eng::Handle<eng::Camera> cameraTarget;
  bool disablePlayer = true;
  eng::Vec3 newPlayerPosition{0.0f};
  eng::Event onAnimationStart;
  eng::Event onAnimationEnd;
  bool _animateCamera = false;  // the cinematic camera follows cameraTarget

  void PlayAnimation();
  void EndAnimation();
  // Shows or hides all its children (bound to animation events).
  void EnableCutsceneObjects(bool enable);

  bool IsAnimatingCamera() const { return _animateCamera; }

  void OnEnable() override;
  // After the animation has moved the camera this frame.
  void LateUpdate() override;

 private:
  eng::Handle<eng::Animator> animator_;
  bool initialised_ = false;
};
