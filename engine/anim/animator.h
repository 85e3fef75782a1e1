#pragma once
// Animation components: the state-machine Animator and the simple ClipPlayer. The animation
// module advances both after the components' Update and the routines and before LateUpdate, on
// scaled time unless unscaledTime is set (see docs/animation.md).
#include "engine/anim/controller.h"
#include "engine/anim/pose.h"
#include "engine/core/component.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Common to the components the animation module advances.
class AnimatedComponent : public Component {
 public:
  bool unscaledTime = false;  // advance on unscaled time (menus, paused screens)
  // Advances by dt seconds (before the speed factors), writes the pose and fires events.
  virtual void Evaluate(float dt) = 0;
  void OnEnable() override;
  void OnDisable() override;
};

class Animator final : public AnimatedComponent {
 public:
  // Scene fields.
  std::string controller;  // assets/anim/<controller>.json
  float speed = 1;         // playback speed of the whole machine; 0 freezes it

  struct StateInfo {
    std::string_view name;  // empty without a controller
    int nameHash = 0;
    float normalizedTime = 0;  // cycles done: 0.5 halfway through the first, 1.5 halfway through the second
    float length = 0;          // seconds
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
  };

  static int StringToHash(std::string_view name) { return AnimHash(name); }

  // Starts a state at once, from normalizedTime (its start by default), the current one too. Only
  // layer 0 exists (-1 means the same). An unknown state logs and changes nothing.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  void Play(int stateHash, int layer = 0, float normalizedTime = 0);
  // Blends from the present pose into the state over `seconds`; 0 is Play. The destination starts
  // at normalizedTime. A cross-fade into the current state restarts it, blending from the pose.
  void CrossFade(std::string_view state, float seconds, int layer = 0, float normalizedTime = 0);
  void CrossFade(int stateHash, float seconds, int layer = 0, float normalizedTime = 0);

  // Parameters by name or by StringToHash id. Unknown names log once and read as 0/false.
  void SetFloat(std::string_view name, float v) { SetParam(AnimHash(name), name, v, AnimParamType::Float); }
  void SetFloat(int id, float v) { SetParam(id, {}, v, AnimParamType::Float); }
  void SetInteger(std::string_view name, int v) { SetParam(AnimHash(name), name, float(v), AnimParamType::Int); }
  void SetInteger(int id, int v) { SetParam(id, {}, float(v), AnimParamType::Int); }
  void SetBool(std::string_view name, bool v) { SetParam(AnimHash(name), name, v ? 1.0f : 0.0f, AnimParamType::Bool); }
  void SetBool(int id, bool v) { SetParam(id, {}, v ? 1.0f : 0.0f, AnimParamType::Bool); }
  void SetTrigger(std::string_view name) { SetParam(AnimHash(name), name, 1, AnimParamType::Trigger); }
  void SetTrigger(int id) { SetParam(id, {}, 1, AnimParamType::Trigger); }
  void ResetTrigger(std::string_view name) { SetParam(AnimHash(name), name, 0, AnimParamType::Trigger); }
  void ResetTrigger(int id) { SetParam(id, {}, 0, AnimParamType::Trigger); }
  float GetFloat(std::string_view name) const { return GetParam(AnimHash(name)); }
  float GetFloat(int id) const { return GetParam(id); }
  int GetInteger(std::string_view name) const { return int(GetParam(AnimHash(name))); }
  int GetInteger(int id) const { return int(GetParam(id)); }
  bool GetBool(std::string_view name) const { return GetParam(AnimHash(name)) != 0; }
  bool GetBool(int id) const { return GetParam(id) != 0; }
  bool HasParameter(std::string_view name) const;

  // Back to the defaults: parameters, the default state from its start, the properties the clips
  // drive at their rest values (as found when the animator first bound them).
  void Rebind();

  StateInfo GetCurrentStateInfo() const;
  StateInfo GetNextStateInfo() const;  // empty name when not in a transition
  bool IsInTransition() const { return next_ >= 0; }
  const std::string& currentStateName() const;
  float normalizedTime() const { return GetCurrentStateInfo().normalizedTime; }
  bool HasState(std::string_view name) const;
  const AnimatorController* controllerData() const { return ctl_.get(); }

  void Evaluate(float dt) override;

  void Awake() override;
  void OnDisable() override;

 private:
  void Load();
  void ResetState();
  void SetParam(int id, std::string_view name, float v, AnimParamType type);
  float GetParam(int id) const;
  // The state to start, or -1 after logging that the controller lacks it.
  int StateToStart(std::string_view name, int layer);
  int StateToStart(int stateHash, int layer);
  int Startable(int state, const std::string& key, const std::string& shown, int layer);
  StateInfo InfoOf(int state, double time) const;
  void StartState(int state, float normalizedTime);
  void StartFade(int state, float seconds, float normalizedTime);
  bool ConditionsHold(const AnimTransition& t) const;
  bool ExitReached(const AnimTransition& t, double prevNorm, double curNorm) const;
  float ClipTime(int state, double t) const;
  float StateSpeed(const AnimState& s) const;
  void EnsureBound();

  AnimatorControllerPtr ctl_;
  bool loadTried_ = false;
  std::vector<float> params_;
  int cur_ = -1;
  double curTime_ = 0;  // seconds into the state, unwrapped
  int next_ = -1;
  double nextTime_ = 0;
  float fadeTime_ = 0, fadeDuration_ = 0;
  bool frozenSource_ = false;  // the fade blends from a held pose instead of the current state
  Pose frozen_, lastPose_;
  PoseBindings bindings_;
};

class ClipPlayer : public AnimatedComponent {
 public:
  // Scene fields.
  std::string clip;                // the default clip (assets/anim/clips/<clip>.json)
  std::vector<std::string> clips;  // other clips it may play
  bool playAutomatically = true;   // the default clip starts when the component is first enabled

  // The default clip / a named clip. A clip already playing continues; a stopped one starts from
  // its time (0 unless set). False when the player has no such clip.
  bool Play();
  bool Play(std::string_view name);
  // Stops and rewinds to 0; the pose is left as it is.
  void Stop();
  bool isPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const { return playing_ && current_ && current_->name == name; }
  // Seconds into the current clip (the default one when none played yet).
  float time() const { return float(time_); }
  void setTime(float t);
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }
  float length() const;
  float length(std::string_view name) const;
  // The current clip's name ("" when none can be loaded).
  std::string currentClip() const;
  // Makes a clip the default one (loading it when it is not in the list).
  void SetClip(std::string_view name);
  // Writes the pose of the current clip at the current time.
  void Sample();

  void Evaluate(float dt) override;
  void Awake() override;
  void Start() override;

 private:
  AnimClipPtr Find(std::string_view name) const;
  void LoadOwnClips();
  void EnsureBound();

  std::vector<AnimClipPtr> loaded_;
  AnimClipPtr current_;
  bool playing_ = false;
  double time_ = 0;
  float speed_ = 1;
  Pose pose_;
  PoseBindings bindings_;
};

}  // namespace eng
