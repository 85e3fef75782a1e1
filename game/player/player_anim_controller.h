#pragma once
// The player's animation front-end: every player animation goes through PlayAnim, PlayAnimSmooth
// and PlayAnimWithTransition. So far it keeps the state bookkeeping that the movement reads (the
// current state, the follow-up after a delay, the lean lock, "auto") and drives the model's
// animator with it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

#include <string>

namespace eng {
class Animator;
}
class PlayerController;

class PlayerAnimController : public eng::Component {
 public:
  eng::Handle<eng::Animator> _animator;
  std::string _currentState;
  float _animSpeed = 0;
  float _localRotationEndTime = 0;
  eng::RoutineHandle _transition;
  eng::Handle<PlayerController> _player;
  bool debugLog = false;

  void PlayAnim(const std::string& state, bool canLoopToSelf = false);
  void PlayAnimSmooth(const std::string& state, float time);
  void PlayAnimWithTransition(const std::string& state, const std::string& nextState, float exitTime,
                              float startSmoothing, float exitSmoothing);
  std::string GuessBestAnimation() const;
  void CancelTransition();
  const std::string& GetState() const { return _currentState; }
  float GetAnimSpeed() const { return _animSpeed; }
  void SetAnimSpeed(float speed);
  void SetAnimatorPlaybackSpeed(float newSpeed);
  void FreezeAnimator(bool freeze) { SetAnimatorPlaybackSpeed(freeze ? 0.0f : 1.0f); }
  void LockLocalRotation(float duration);
  bool IsLocalRotationUsed() const;

  void Awake() override;

 private:
  bool Refused(const std::string& state) const;
  void Start(const std::string& state, float smoothing);
  eng::Routine Transition(std::string nextState, float exitTime, float exitSmoothing);
};
