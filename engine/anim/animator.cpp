/*
 * Turns the passing of time into poses on an object's properties, either through a state machine
 * with timed blends or by playing single clips. Enabling a component puts it in the animation
 * module's list, and the module then calls Evaluate once a frame. Evaluate advances the time,
 * gathers the events passed, samples and applies the pose, and dispatches the events last, because
 * a handler may change or destroy the component. Controllers and clips are loaded lazily, so Play
 * and the parameter setters also work before Awake. State times are kept unwrapped and are folded
 * into the clip's range only for sampling.
 */
#include "engine/anim/animator.h"

#include "engine/anim/animation_module.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace eng {

namespace {
// Null when no runtime exists; callers test for it, so enabling or disabling a component then
// registers nothing.
AnimationModule* AnimModule() {
  return Runtime::Exists() ? Runtime::Get().module<AnimationModule>() : nullptr;
}

// Folds an unwrapped time into the clip. fmod keeps the sign of t, so backward play needs the
// extra length: t = -0.25 with len = 1 gives -0.25, then 0.75. Without looping, times outside the
// clip hold its first or last pose.
double WrapOrClamp(double t, double len, bool loop) {
  if (loop) {
    double w = std::fmod(t, len);
    return w < 0 ? w + len : w;
  }
  return std::clamp(t, 0.0, len);
}

// The set is shared by all components for the life of the process, and only the key decides: a
// second object with the same key stays silent even if its line differs.
void WarnOnce(const std::string& key, const std::string& line) {
  static std::set<std::string> said;
  if (said.insert(key).second) log::Warn("{}", line);
}
}  // namespace

// ---- AnimatedComponent --------------------------------------------------------------------------

void AnimatedComponent::OnEnable() {
  if (auto* m = AnimModule()) m->Add(*this);
}

void AnimatedComponent::OnDisable() {
  if (auto* m = AnimModule()) m->Remove(*this);
}

// ---- Animator -----------------------------------------------------------------------------------

void Animator::Awake() { Load(); }

// The flag is set before the lookup, so an empty name or a failed load is not tried again each
// frame. Entry points call this themselves because they may run before Awake.
void Animator::Load() {
  if (loadTried_) return;
  loadTried_ = true;
  if (controller.empty()) return;
  ctl_ = AnimLibrary::Current().Controller(controller);
  ResetState();
}

// params_ runs parallel to the controller's parameter list: the index FindParam returns is valid
// in both. Without a controller it stays empty and cur_ stays -1, which Evaluate takes as nothing
// to do.
void Animator::ResetState() {
  params_.clear();
  cur_ = next_ = -1;
  curTime_ = nextTime_ = 0;
  fadeTime_ = fadeDuration_ = 0;
  frozenSource_ = false;
  if (!ctl_) return;
  for (const AnimParam& p : ctl_->params) params_.push_back(p.defaultValue);
  cur_ = ctl_->defaultState;
}

void Animator::OnDisable() {
  AnimatedComponent::OnDisable();
  // An object switched off starts over when it comes back; disabling only the component pauses.
  if (!object().activeInHierarchy()) ResetState();
}

// Binds the clips of all states at once, so every pose has the same slots and two states can be
// blended index by index. lastPose_ is sized to match, with nothing set yet.
void Animator::EnsureBound() {
  if (bindings_.bound() || !ctl_) return;
  std::vector<AnimClipPtr> clips;
  for (const AnimState& s : ctl_->states) clips.push_back(s.clip);
  bindings_.Bind(object(), clips);
  lastPose_.Reset(bindings_.size());
}

void Animator::Rebind() {
  Load();
  ResetState();
  // The rest values go back before the bindings that hold them are dropped; otherwise the new
  // binding would take the current animated pose as rest.
  if (bindings_.bound()) bindings_.ApplyRest();
  bindings_ = PoseBindings();
  EnsureBound();
}

bool Animator::HasState(std::string_view name) const { return ctl_ && ctl_->FindState(name) >= 0; }

bool Animator::HasParameter(std::string_view name) const { return ctl_ && ctl_->FindParam(AnimHash(name)) >= 0; }

void Animator::SetParam(int id, std::string_view name, float v, AnimParamType type) {
  Load();
  const int i = ctl_ ? ctl_->FindParam(id) : -1;
  if (i < 0) {
    if (ctl_)
      WarnOnce(ctl_->name + "#" + std::to_string(id),
               fmt::format("{}: animator {} has no parameter {}", object().path(), ctl_->name,
                           name.empty() ? std::to_string(id) : std::string(name)));
    return;
  }
  const AnimParamType actual = ctl_->params[i].type;
  const bool flag = actual == AnimParamType::Bool || actual == AnimParamType::Trigger;
  // A trigger call needs a trigger, a bool call takes a bool or a trigger, and float and integer
  // calls take either numeric type.
  const bool fits = type == AnimParamType::Trigger ? actual == AnimParamType::Trigger
                    : type == AnimParamType::Bool  ? flag
                                                   : !flag;
  if (!fits) {
    WarnOnce(ctl_->name + "#type" + std::to_string(id),
             fmt::format("{}: animator parameter {} is of another type", object().path(), ctl_->params[i].name));
    return;
  }
  // All types share one float array. An Int parameter drops the fraction toward zero even when set
  // as a float: 2.7 is stored as 2, -2.7 as -2.
  params_[i] = actual == AnimParamType::Int ? std::trunc(v) : v;
}

float Animator::GetParam(int id) const {
  const int i = ctl_ ? ctl_->FindParam(id) : -1;
  return i < 0 || i >= int(params_.size()) ? 0.0f : params_[i];
}

int Animator::StateToStart(std::string_view name, int layer) {
  Load();
  if (!ctl_) return -1;
  return Startable(ctl_->FindState(name), "/" + std::string(name), std::string(name), layer);
}

int Animator::StateToStart(int stateHash, int layer) {
  Load();
  if (!ctl_) return -1;
  return Startable(ctl_->FindStateById(stateHash), "/#" + std::to_string(stateHash), std::to_string(stateHash),
                   layer);
}

// Shared end of both lookups. The key marks hashes with "/#" and names with "/", which keeps them
// apart from the parameter warnings. A layer above 0 is logged on each call, yet the state still
// starts.
int Animator::Startable(int state, const std::string& key, const std::string& shown, int layer) {
  if (state < 0) {
    WarnOnce(ctl_->name + key, fmt::format("{}: animator {} has no state {}", object().path(), ctl_->name, shown));
    return -1;
  }
  if (layer > 0) log::Warn("{}: animators have layer 0 only", object().path());
  return state;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (const int s = StateToStart(state, layer); s >= 0) StartState(s, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  if (const int s = StateToStart(stateHash, layer); s >= 0) StartState(s, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
  if (const int s = StateToStart(state, layer); s >= 0) StartFade(s, seconds, normalizedTime);
}

void Animator::CrossFade(int stateHash, float seconds, int layer, float normalizedTime) {
  if (const int s = StateToStart(stateHash, layer); s >= 0) StartFade(s, seconds, normalizedTime);
}

// Cuts to the state and cancels any fade. With a length of 2 s, a normalizedTime of 0.5 starts it
// 1 s in.
void Animator::StartState(int state, float normalizedTime) {
  cur_ = state;
  curTime_ = double(normalizedTime) * ctl_->states[state].length;
  next_ = -1;
  frozenSource_ = false;
  fadeTime_ = fadeDuration_ = 0;
}

void Animator::StartFade(int state, float seconds, float normalizedTime) {
  // Written as a negation so that NaN also takes the immediate start. With no current state there
  // is nothing to blend from.
  if (!(seconds > 0) || cur_ < 0) {
    StartState(state, normalizedTime);
    return;
  }
  if (next_ >= 0) {
    // Interrupting a fade: blend on from the pose shown now; the state being faded in becomes
    // the one being left.
    frozen_ = lastPose_;
    frozenSource_ = true;
    cur_ = next_;
    curTime_ = nextTime_;
  } else if (state == cur_) {
    // One state cannot run at two times at once, so restarting it blends from a copy of the last
    // pose while its clock starts again as the destination.
    frozen_ = lastPose_;
    frozenSource_ = true;
  } else {
    // An ordinary fade keeps the source live: it goes on advancing and being sampled until the
    // fade ends.
    frozenSource_ = false;
  }
  next_ = state;
  nextTime_ = double(normalizedTime) * ctl_->states[state].length;
  fadeTime_ = 0;
  fadeDuration_ = seconds;
}

// All conditions must hold; an empty list passes, leaving the exit time alone to decide.
bool Animator::ConditionsHold(const AnimTransition& t) const {
  for (const AnimCondition& c : t.conditions) {
    const float v = params_[c.param];
    bool ok = false;
    switch (c.mode) {
      case CondMode::If: ok = v != 0; break;
      case CondMode::IfNot: ok = v == 0; break;
      case CondMode::Greater: ok = v > c.value; break;
      case CondMode::Less: ok = v < c.value; break;
      case CondMode::Equals: ok = v == c.value; break;
      case CondMode::NotEqual: ok = v != c.value; break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::ExitReached(const AnimTransition& t, double prevNorm, double curNorm) const {
  if (!t.exitTime) return true;
  const double e = *t.exitTime;
  if (e >= 1) return curNorm >= e;
  // Below one cycle the exit point comes round every cycle; it counts in the step that reaches it.
  if (curNorm < e) return false;
  // The floors differ only in the step that crosses the exit point. With e = 0.75, going from 0.7
  // to 0.8 gives 0 > -1, true; from 0.8 to 0.9 gives 0 > 0, false; from 1.7 to 1.8 it is true
  // again. Conditions that fail in that step therefore wait for the next cycle. The last test
  // covers e = 0 at the very start, where no crossing shows.
  return std::floor(curNorm - e) > std::floor(prevNorm - e) || (prevNorm == 0 && e == 0);
}

// The clip's own length takes precedence over the state's, which serves states without a clip.
float Animator::ClipTime(int state, double t) const {
  const AnimState& s = ctl_->states[state];
  return float(WrapOrClamp(t, s.clip ? s.clip->length : s.length, s.loop));
}

float Animator::StateSpeed(const AnimState& s) const {
  if (s.speedParam < 0 || s.speedParam >= int(params_.size())) return s.speed;
  return s.speed * params_[std::size_t(s.speedParam)];
}

void Animator::Evaluate(float dt) {
  Load();
  if (!ctl_ || cur_ < 0) return;
  EnsureBound();
  const float d = dt * speed;
  // Events are only gathered here and fire after the pose is written, grouped by clip, the current
  // state's before the incoming one's.
  std::vector<std::pair<const AnimClip*, std::vector<const AnimEvent*>>> fired;
  auto collect = [&fired](const AnimClip& clip, double from, double to) {
    std::vector<const AnimEvent*> events;
    CollectEvents(clip, from, to, events);
    if (!events.empty()) fired.emplace_back(&clip, std::move(events));
  };

  const AnimState* cs = &ctl_->states[cur_];
  const double prevCur = curTime_;
  curTime_ += double(d) * StateSpeed(*cs);
  // A source held as a frozen pose is no longer shown, so its clip fires no events, though its
  // clock still runs.
  if (cs->clip && !frozenSource_) collect(*cs->clip, prevCur, curTime_);
  if (next_ >= 0) {
    const AnimState& ns = ctl_->states[next_];
    const double prevNext = nextTime_;
    nextTime_ += double(d) * StateSpeed(ns);
    fadeTime_ += d;
    if (ns.clip) collect(*ns.clip, prevNext, nextTime_);
    // On completion the incoming state takes over with its time intact, so its motion does not
    // jump. Transitions are not tested during a fade, nor in the step that ends it.
    if (fadeTime_ >= fadeDuration_) {
      cur_ = next_;
      curTime_ = nextTime_;
      next_ = -1;
      frozenSource_ = false;
    }
  } else {
    const double prevNorm = prevCur / cs->length, curNorm = curTime_ / cs->length;
    // List order is priority: the first transition that passes wins. A negative from matches any
    // current state.
    for (const AnimTransition& t : ctl_->transitions) {
      if (t.from >= 0 && t.from != cur_) continue;
      if (t.from < 0 && t.to == cur_ && !t.canTransitionToSelf) continue;
      if (!ConditionsHold(t) || !ExitReached(t, prevNorm, curNorm)) continue;
      // Only the transition taken uses up its triggers; a trigger set while none passes stays set
      // for later frames.
      for (const AnimCondition& c : t.conditions)
        if (ctl_->params[c.param].type == AnimParamType::Trigger) params_[c.param] = 0;
      StartFade(t.to, t.duration, t.offset);
      break;
    }
  }

  // The pose: the state shown, blended toward the one fading in.
  Pose a;
  a.Reset(bindings_.size());
  // A pose held before the first evaluation is empty: the rest values stand in for it.
  if (frozenSource_ && next_ >= 0) {
    if (frozen_.value.size() == bindings_.size()) a = frozen_;
  } else if (ctl_->states[cur_].clip) bindings_.Sample(*ctl_->states[cur_].clip, ClipTime(cur_, curTime_), a);
  if (next_ >= 0) {
    Pose b;
    b.Reset(bindings_.size());
    if (ctl_->states[next_].clip) bindings_.Sample(*ctl_->states[next_].clip, ClipTime(next_, nextTime_), b);
    // A fade begun in this step has weight 0 and still shows the source. At 0.1 s of 0.4 s the
    // weight is 0.25, so a value going from 2 to 10 reads 4.
    const float w = fadeDuration_ > 0 ? std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    for (std::size_t i = 0; i < a.value.size(); ++i) {
      // A property driven by neither side stays unset; one driven by a single side blends with its
      // rest value.
      if (!a.has[i] && !b.has[i]) continue;
      const float va = a.has[i] ? a.value[i] : bindings_.rest(i);
      const float vb = b.has[i] ? b.value[i] : bindings_.rest(i);
      a.value[i] = va + (vb - va) * w;
      a.has[i] = 1;
    }
  }
  bindings_.Apply(a);
  // Kept for a later StartFade to freeze; moved only after Apply has read it.
  lastPose_ = std::move(a);

  // A handler may destroy this animator, so the handle is tested before each clip's batch.
  const Handle<Animator> self(this);
  for (auto& [clip, list] : fired) {
    if (!self) return;
    DispatchEvents(object(), *this, list, clip->name);
  }
}

Animator::StateInfo Animator::InfoOf(int state, double time) const {
  StateInfo info;
  if (!ctl_ || state < 0) return info;
  const AnimState& s = ctl_->states[state];
  info.name = s.name;
  info.nameHash = s.id;
  info.length = s.length;
  info.loop = s.loop;
  // Not wrapped: 3 s into a 2 s state gives 1.5.
  info.normalizedTime = float(time / s.length);
  return info;
}

Animator::StateInfo Animator::GetCurrentStateInfo() const { return InfoOf(cur_, curTime_); }

Animator::StateInfo Animator::GetNextStateInfo() const { return InfoOf(next_, nextTime_); }

const std::string& Animator::currentStateName() const {
  // Gives the returned reference something lasting to point at when there is no state.
  static const std::string none;
  return ctl_ && cur_ >= 0 ? ctl_->states[cur_].name : none;
}

// ---- ClipPlayer ---------------------------------------------------------------------------------

void ClipPlayer::Awake() {
  LoadOwnClips();
  // Play or setTime may already have chosen a clip before waking; that choice is kept.
  if (!current_) current_ = Find(clip);
}

void ClipPlayer::LoadOwnClips() {
  AnimLibrary& lib = AnimLibrary::Current();
  auto add = [&](const std::string& n) {
    // Skips names already loaded, so a default clip repeated in the list is held once.
    if (n.empty() || Find(n)) return;
    if (auto c = lib.Clip(n)) loaded_.push_back(c);
  };
  add(clip);
  for (const std::string& n : clips) add(n);
}

void ClipPlayer::Start() {
  if (playAutomatically && !playing_) Play();
}

AnimClipPtr ClipPlayer::Find(std::string_view name) const {
  for (const AnimClipPtr& c : loaded_)
    if (c->name == name) return c;
  return nullptr;
}

// Binds all loaded clips together, so switching between them needs no new binding.
void ClipPlayer::EnsureBound() {
  if (bindings_.bound()) return;
  bindings_.Bind(object(), loaded_);
  pose_.Reset(bindings_.size());
}

bool ClipPlayer::Play() { return Play(clip); }

bool ClipPlayer::Play(std::string_view name) {
  AnimClipPtr c = Find(name);
  // Played before its object was first active (under a hidden parent): it has not woken yet.
  if (!c && loaded_.empty()) {
    LoadOwnClips();
    c = Find(name);
  }
  if (!c) {
    WarnOnce(object().path() + "/" + std::string(name),
             fmt::format("{}: clip player has no clip \"{}\"", object().path(), name));
    return false;
  }
  // Only a change of clip rewinds. Asking again for a clip at 0.4 s carries on from 0.4 s.
  if (c != current_) {
    current_ = c;
    time_ = 0;
  }
  playing_ = true;
  return true;
}

void ClipPlayer::Stop() {
  playing_ = false;
  time_ = 0;
}

void ClipPlayer::setTime(float t) {
  // Picks the default clip now; otherwise the next Play would see a change of clip and reset the
  // time to 0.
  if (!current_) current_ = Find(clip);
  time_ = t;
}

float ClipPlayer::length() const {
  const AnimClipPtr c = current_ ? current_ : Find(clip);
  return c ? c->length : 0.0f;
}

float ClipPlayer::length(std::string_view name) const {
  const AnimClipPtr c = Find(name);
  return c ? c->length : 0.0f;
}

std::string ClipPlayer::currentClip() const { return current_ ? current_->name : std::string(); }

void ClipPlayer::SetClip(std::string_view name) {
  clip = std::string(name);
  if (!Find(name)) {
    if (auto c = AnimLibrary::Current().Clip(name)) {
      loaded_.push_back(c);
      bindings_ = PoseBindings();  // the new clip may drive other properties
    }
  }
  // While playing, the running clip goes on and the new default waits for the next Play(). When
  // stopped, it becomes current at once, or null if it could not be loaded, and time_ is kept.
  if (!playing_) current_ = Find(name);
}

void ClipPlayer::Sample() {
  if (!current_) return;
  EnsureBound();
  pose_.Reset(bindings_.size());
  bindings_.Sample(*current_, float(WrapOrClamp(time_, current_->length, current_->loop)), pose_);
  bindings_.Apply(pose_);
}

void ClipPlayer::Evaluate(float dt) {
  if (!playing_ || !current_) return;
  // This copy keeps the clip and the events pointing into it alive if a handler switches to
  // another clip.
  AnimClipPtr c = current_;
  const double prev = time_;
  time_ += double(dt) * speed_;
  std::vector<const AnimEvent*> events;
  CollectEvents(*c, prev, time_, events);
  // Played backward, a clip ends at 0, so a non-looping one needs setTime first to have anything
  // to run through.
  const bool ended = !c->loop && (speed_ >= 0 ? time_ >= c->length : time_ <= 0);
  // Sampled before the rewind below, while time_ still clamps to the end pose.
  Sample();
  if (ended) {
    // A clip that does not loop holds its last pose and rewinds.
    playing_ = false;
    time_ = 0;
  }
  // Dispatched after the rewind, so a handler that calls Play on an ended clip restarts it and
  // nothing here undoes that.
  DispatchEvents(object(), *this, events, c->name);
}

}  // namespace eng

using eng::Animator;
using eng::ClipPlayer;

namespace eng {
TWK_COMPONENT(Animator) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
  t.field("unscaledTime", &Animator::unscaledTime);
}

// The speed is not among these fields: it starts at 1 and changes through setSpeed.
TWK_COMPONENT(ClipPlayer) {
  t.field("clip", &ClipPlayer::clip);
  t.field("clips", &ClipPlayer::clips);
  t.field("playAutomatically", &ClipPlayer::playAutomatically);
  t.field("unscaledTime", &ClipPlayer::unscaledTime);
}
}  // namespace eng
