#include "game/player/player_anim_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/core/health_manager.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(PlayerAnimController) {
  t.field("debugLog", &PlayerAnimController::debugLog);
  t.state("currentState", &PlayerAnimController::_currentState);
  t.state("animSpeed", &PlayerAnimController::_animSpeed);
}

void PlayerAnimController::Awake() {
  _player = GetComponent<PlayerController>();
  if (object().childCount() > 0) _animator = object().child(0)->GetComponent<eng::Animator>();
}

bool PlayerAnimController::Refused(const std::string& state) const {
  const PlayerController* p = _player.get();
  if (p && p->isFrozen) return true;
  return HealthManager::IsPlayerDead() && state != "player_death";
}

void PlayerAnimController::Start(const std::string& state, float smoothing) {
  _currentState = state;
  if (debugLog) eng::log::Info("Play animation {} at {}", state, eng::Time::time());
  eng::Animator* a = _animator.get();
  if (!a || !a->HasState(state)) return;
  if (smoothing > 0) a->CrossFade(state, smoothing);
  else a->Play(state);
}

void PlayerAnimController::PlayAnim(const std::string& stateIn, bool canLoopToSelf) {
  const std::string state = stateIn == "auto" ? GuessBestAnimation() : stateIn;
  if ((state == _currentState && !canLoopToSelf) || Refused(state)) return;
  CancelTransition();
  Start(state, 0);
}

void PlayerAnimController::PlayAnimSmooth(const std::string& stateIn, float time) {
  const std::string state = stateIn == "auto" ? GuessBestAnimation() : stateIn;
  if (time == 0 || state == _currentState || Refused(state)) return;
  CancelTransition();
  Start(state, time);
}

void PlayerAnimController::PlayAnimWithTransition(const std::string& stateIn, const std::string& nextState,
                                                  float exitTime, float startSmoothing, float exitSmoothing) {
  const std::string state = stateIn == "auto" ? GuessBestAnimation() : stateIn;
  if (Refused(state)) return;
  CancelTransition();
  Start(state, startSmoothing);
  _transition = StartRoutine(Transition(nextState, exitTime, exitSmoothing));
}

eng::Routine PlayerAnimController::Transition(std::string nextState, float exitTime, float exitSmoothing) {
  co_await eng::WaitSeconds(exitTime);
  const std::string state = nextState == "auto" ? GuessBestAnimation() : nextState;
  if (!Refused(state)) Start(state, exitSmoothing);
}

std::string PlayerAnimController::GuessBestAnimation() const {
  const PlayerController* p = _player.get();
  if (p && p->IsInWater()) return "swim";
  if (p && p->IsGrounded()) return _animSpeed > 0.1f ? "run" : "idle";
  return "falling";
}

void PlayerAnimController::CancelTransition() {
  if (_transition) StopRoutine(_transition);
  _transition.reset();
}

void PlayerAnimController::SetAnimSpeed(float speed) {
  _animSpeed = speed;
  if (eng::Animator* a = _animator.get(); a && a->HasParameter("speed")) a->SetFloat("speed", speed);
}

void PlayerAnimController::SetAnimatorPlaybackSpeed(float newSpeed) {
  if (eng::Animator* a = _animator.get()) a->speed = newSpeed;
}

void PlayerAnimController::LockLocalRotation(float duration) {
  _localRotationEndTime = static_cast<float>(eng::Time::time()) + duration;
}

bool PlayerAnimController::IsLocalRotationUsed() const {
  return static_cast<float>(eng::Time::time()) < _localRotationEndTime;
}
