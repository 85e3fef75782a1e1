/*
 * Keeps the playback state of audio sources on the audio clock and turns it into voices for an
 * output backend. Sources and listeners join the module when enabled and leave when disabled.
 * FrameStart moves the clock first, then the mixer, then the playheads; Render later works out
 * what the listener hears, submits the voices and releases those no longer submitted. A voice's
 * key ties it to the backend from frame to frame, and a changed serial tells the backend to start
 * again at the given time. Without a module, the calls fall back to plain defaults.
 */
#include "engine/audio/audio_module.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/resources.h"

#include <algorithm>
#include <cmath>

namespace eng {

TWK_MODULE(AudioModule);

namespace {
AudioModule* Current() { return Runtime::Exists() ? Runtime::Get().module<AudioModule>() : nullptr; }

// How much of a source's volume its distance from a listener at `listener` leaves.
float DistanceGainFrom(const AudioSource& s, const Vec3& listener) {
  const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  if (blend <= 0) return 1;
  const float d = glm::length(s.transform().position() - listener);
  // Raising hi to at least lo also keeps the fall-off free of division by zero: when both are
  // equal, one of the first two cases takes every distance. With minDistance 2, maxDistance 10 and
  // a distance of 6, fall is 1 - 4/8 = 0.5.
  const float lo = std::max(0.0f, s.minDistance), hi = std::max(lo, s.maxDistance);
  const float fall = d <= lo ? 1.0f : d >= hi ? 0.0f : 1.0f - (d - lo) / (hi - lo);
  // Blends between no fall-off and the full one: a fall of 0.5 at a blend of 0.5 leaves 0.75.
  return 1.0f + (fall - 1.0f) * blend;
}

float g_masterWithoutModule = 1;
}  // namespace

// ---- Audio --------------------------------------------------------------------------------------

double Audio::dspTime() {
  auto* m = Current();
  if (m) return m->dspTime();
  return Runtime::Exists() ? Time::unscaledTime() : 0.0;
}

float Audio::masterVolume() {
  auto* m = Current();
  return m ? m->masterVolume() : g_masterWithoutModule;
}

void Audio::setMasterVolume(float v) {
  if (auto* m = Current()) m->setMasterVolume(v);
  else g_masterWithoutModule = std::clamp(v, 0.0f, 1.0f);
}

AudioMixer* Audio::mixer() {
  auto* m = Current();
  return m ? &m->mixer() : nullptr;
}

const char* Audio::backendName() {
  auto* m = Current();
  return m ? m->backend().name() : "null";
}

// ---- module -------------------------------------------------------------------------------------

AudioModule::AudioModule(Runtime& rt, Output output) {
  // Output::Null skips this, and a failed device open leaves the pointer null. The next line
  // covers both, so the rest of the module can use backend_ without a check.
  if (output == Output::OpenAL || (output == Output::Auto && !rt.headless())) backend_ = MakeOpenALBackend();
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  if (Assets::Exists("audio/mixer.json")) {
    auto text = Assets::ReadText("audio/mixer.json");
    json j = text ? json::parse(*text, nullptr, false, true) : json();
    if (j.is_discarded() || !text) {
      log::Error("audio/mixer.json: not valid JSON; using a plain mixer");
    } else {
      try {
        mixer_.Load(j);
      } catch (const std::exception& e) {
        log::Error("audio/mixer.json: {}; using a plain mixer", e.what());
        // Load may have thrown halfway, so a fresh mixer replaces whatever it had filled in.
        mixer_ = AudioMixer();
      }
    }
  }
}

AudioModule::~AudioModule() {
  // The backend may still hold voices from the last Render; they are released while it is still
  // alive.
  for (std::uint64_t k : submitted_) backend_->Release(k);
}

// A NaN would pass through clamp and spoil every gain, so values that are not finite become full
// volume.
void AudioModule::setMasterVolume(float v) { master_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

void AudioModule::Add(AudioSource& s) {
  // A source listed twice would have its playhead advanced twice a frame.
  for (auto& h : sources_)
    if (h.get() == &s) return;
  sources_.emplace_back(&s);
}

void AudioModule::Remove(AudioSource& s) {
  // Handles whose source is gone are swept out on the same pass.
  std::erase_if(sources_, [&](const Handle<AudioSource>& h) { return !h || h.get() == &s; });
}

void AudioModule::Add(AudioListener& l) {
  // The later listener is still added, so it can take over once the first is disabled or gone.
  if (!listeners_.empty() && listeners_.front())
    log::Warn("{}: a second audio listener; the first one hears", l.object().path());
  listeners_.emplace_back(&l);
}

void AudioModule::Remove(AudioListener& l) {
  std::erase_if(listeners_, [&](const Handle<AudioListener>& h) { return !h || h.get() == &l; });
}

void AudioModule::ListenerPose(Vec3& position, Quat& rotation) const {
  const Object* o = nullptr;
  for (auto& h : listeners_)
    if (h && h->isActiveAndEnabled()) {
      o = &h->object();
      break;
    }
  if (!o && Runtime::Exists()) o = Runtime::Get().FindWithTag("MainCamera");
  if (o) {
    position = o->transform().position();
    rotation = o->transform().rotation();
  } else {
    position = Vec3(0.0f);
    rotation = Quat(1, 0, 0, 0);
  }
}

void AudioModule::FrameStart() {
  const float dt = Time::unscaledDeltaTime();
  // The clock moves before the sources do, so a play scheduled for a time within this frame starts
  // now and not a frame later.
  dsp_ += dt;
  mixer_.Advance(dt);
  // Iterates over a copy, so changes to sources_ during the loop cannot invalidate it.
  std::vector<Handle<AudioSource>> list = sources_;
  for (auto& h : list)
    if (AudioSource* s = h.get()) s->Advance(dt, dsp_);
}

void AudioModule::Render() {
  Vec3 lp;
  Quat lr;
  ListenerPose(lp, lr);
  const Quat inv = glm::inverse(lr);
  std::set<std::uint64_t> now;
  for (auto& h : sources_) {
    AudioSource* s = h.get();
    if (!s) continue;
    const int group = s->Group();
    // A muted source gets zero gain but is still submitted, which keeps its voice alive and its
    // place in the clip.
    const float base = s->mute ? 0.0f
                               : std::clamp(s->volume, 0.0f, 1.0f) * DistanceGainFrom(*s, lp) * master_ *
                                     (group >= 0 ? mixer_.GroupVolume(group) : 1.0f);
    VoiceOut out;
    out.pitch = std::max(0.0f, s->pitch);
    // Undoing the listener's rotation turns the world offset into the listener's own axes: a
    // source five units straight ahead gives (0, 0, 5) whichever way the listener faces.
    out.position = inv * (s->transform().position() - lp);
    out.spatial = std::clamp(s->spatialBlend, 0.0f, 1.0f);
    out.cutoff = group >= 0 ? mixer_.GroupCutoff(group) : AudioMixer::kOpenCutoff;
    // Fills the per-voice part of `out`; pitch, position and cutoff are shared by the source's
    // voices. Paused voices are submitted too, since leaving them out would release them below.
    auto submit = [&](const AudioSource::Voice& v, bool loop) {
      if (v.state != AudioSource::Voice::Playing && v.state != AudioSource::Voice::Paused) return;
      out.clip = v.clip;
      out.paused = v.state == AudioSource::Voice::Paused;
      out.time = v.time;
      out.loop = loop;
      out.gain = base * v.volumeScale;
      out.serial = v.serial;
      backend_->Submit(v.key, out);
      now.insert(v.key);
    };
    submit(s->main_, s->loop);
    for (const auto& v : s->oneShots_) submit(v, false);
  }
  // Compares this frame's keys with the last one's: with 1, 2, 3 before and 1, 3 now, voice 2 is
  // released. Stopped voices and removed sources need no call of their own.
  for (std::uint64_t k : submitted_)
    if (!now.count(k)) backend_->Release(k);
  submitted_ = std::move(now);
}

// ---- AudioSource --------------------------------------------------------------------------------

void AudioSource::OnEnable() {
  if (auto* m = Current()) m->Add(*this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  // Nothing is remembered across a disable: position, start offset and one-shots are all cleared.
  Stop();
  if (auto* m = Current()) m->Remove(*this);
}

void AudioSource::StartVoice(Voice& v, double at) {
  v.state = Voice::Playing;
  v.time = at;
  // Raised even when the clip and time are the same as before, because the backend restarts only
  // on a new serial. The key stays, so replaying reuses the same backend voice; 0 means no key
  // yet, as NewVoiceKey counts from 1.
  ++v.serial;
  if (auto* m = Current())
    if (v.key == 0) v.key = m->NewVoiceKey();
}

int AudioSource::Group() const {
  auto* m = Current();
  if (!m || outputGroup.empty()) return -1;
  // Looks the group up only when the name changes, which also limits the warning to once per name
  // instead of several times a frame.
  if (outputGroup != groupName_) {
    groupName_ = outputGroup;
    groupIndex_ = m->mixer().FindGroup(outputGroup);
    if (groupIndex_ < 0)
      log::Warn("{}: no mixer group \"{}\"; playing straight to the master", object().path(), outputGroup);
  }
  return groupIndex_;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    log::Warn("{}: cannot play a disabled audio source", object().path());
    return;
  }
  // With nothing to play, the main voice is stopped, so a clip that was running does not carry on.
  if (!clip || clip->length() <= 0) {
    main_.state = Voice::Stopped;
    return;
  }
  main_.clip = clip;
  // Clamped again because the clip may have been swapped for a shorter one since setTime. The
  // offset serves one start only.
  const double offset = std::clamp(startOffset_, 0.0, double(clip->length()));
  startOffset_ = 0;
  StartVoice(main_, offset);
}

void AudioSource::PlayScheduled(double at) {
  if (at <= Audio::dspTime()) {
    Play();
    return;
  }
  if (!isActiveAndEnabled() || !clip || clip->length() <= 0) {
    Play();  // the same refusals and log line
    return;
  }
  main_.clip = clip;
  // Replaces whatever the main voice was playing. The serial is raised later, in AdvanceVoice,
  // when the voice really starts.
  main_.state = Voice::Scheduled;
  main_.scheduledAt = at;
  main_.time = 0;
}

void AudioSource::Stop() {
  main_.state = Voice::Stopped;
  main_.time = 0;
  startOffset_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  // Only the main voice pauses; one-shots play on. The serial is untouched, so UnPause continues
  // from the held time.
  if (main_.state == Voice::Playing) main_.state = Voice::Paused;
}

void AudioSource::UnPause() {
  if (main_.state == Voice::Paused) main_.state = Voice::Playing;
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
  if (!c || c->length() <= 0) return;
  if (!isActiveAndEnabled()) {
    log::Warn("{}: cannot play a disabled audio source", object().path());
    return;
  }
  Voice v;
  v.clip = c;
  v.oneShot = true;
  v.volumeScale = std::max(0.0f, volumeScale);
  StartVoice(v, 0);
  oneShots_.push_back(std::move(v));
}

bool AudioSource::isPlaying() const {
  return main_.state == Voice::Playing || main_.state == Voice::Scheduled || !oneShots_.empty();
}

float AudioSource::time() const {
  if (main_.state == Voice::Playing || main_.state == Voice::Paused) return float(main_.time);
  return main_.state == Voice::Scheduled ? 0.0f : float(startOffset_);
}

void AudioSource::setTime(float t) {
  // While a clip is in use its own length is the limit, even if the clip field has since been
  // changed.
  const AudioClipPtr& c = main_.state != Voice::Stopped ? main_.clip : clip;
  if (!std::isfinite(t) || !c) return;
  const double len = c->length();
  // Just short of the end: a time at the very end would end the clip before it is heard.
  const double at = std::clamp(double(t), 0.0, std::max(0.0, len - 1e-6));
  if (main_.state == Voice::Playing || main_.state == Voice::Paused) {
    main_.time = at;
    // The new serial makes the backend jump to the new time.
    ++main_.serial;
  } else {
    startOffset_ = at;
  }
}

float AudioSource::DistanceGain() const {
  // A 2D source needs no listener, so the search for one is skipped.
  if (std::clamp(spatialBlend, 0.0f, 1.0f) <= 0) return 1;
  Vec3 lp;
  Quat lr;
  if (auto* m = Current()) m->ListenerPose(lp, lr);
  else lp = Vec3(0.0f);
  return DistanceGainFrom(*this, lp);
}

float AudioSource::audibleVolume() const {
  if (mute) return 0;
  float scale = 0;
  if (main_.state == Voice::Playing) scale = 1;
  // Takes the loudest voice, not the sum: the clip at 1 with a one-shot at 0.5 gives 1.
  for (const Voice& v : oneShots_) scale = std::max(scale, v.volumeScale);
  if (scale <= 0) return 0;
  const int g = Group();
  // Current() needs no check here, because Group() returns -1 when there is no module.
  const float group = g >= 0 ? Current()->mixer().GroupVolume(g) : 1.0f;
  return std::clamp(volume, 0.0f, 1.0f) * scale * group * Audio::masterVolume() * DistanceGain();
}

float AudioSource::audibleCutoff() const {
  const int g = Group();
  return g >= 0 ? Current()->mixer().GroupCutoff(g) : AudioMixer::kOpenCutoff;
}

bool AudioSource::AdvanceVoice(Voice& v, float dt, double now) {
  if (v.state == Voice::Scheduled) {
    if (now < v.scheduledAt) return true;
    // Started late by up to a frame: begin where it would be had it started on time.
    v.state = Voice::Playing;
    // Scheduled at 2.00 and reached at 2.01 with pitch 2, the playhead starts at 0.02.
    v.time = (now - v.scheduledAt) * std::max(0.0f, pitch);
    ++v.serial;
  } else if (v.state == Voice::Playing) {
    v.time += double(dt) * std::max(0.0f, pitch);
  } else {
    return v.state != Voice::Stopped;
  }
  const double len = v.clip ? v.clip->length() : 0.0;
  if (len <= 0) return false;
  if (v.time >= len) {
    // Keeps the overshoot so that loops stay in time: 1.25 s into a 1 s clip becomes 0.25.
    // One-shots end even when the source loops.
    if (!v.oneShot && loop) v.time = std::fmod(v.time, len);
    else return false;
  }
  return true;
}

void AudioSource::Advance(float dt, double now) {
  // A new clip given while playing stops the old one.
  if (main_.state != Voice::Stopped && main_.clip != clip) {
    main_.state = Voice::Stopped;
    main_.time = 0;
  }
  if (main_.state != Voice::Stopped && !AdvanceVoice(main_, dt, now)) {
    main_.state = Voice::Stopped;
    main_.time = 0;
  }
  // One-shots advance and are dropped on the same pass, so isPlaying can take a non-empty list as
  // sounding.
  std::erase_if(oneShots_, [&](Voice& v) { return !AdvanceVoice(v, dt, now); });
}

// ---- AudioListener ------------------------------------------------------------------------------

void AudioListener::OnEnable() {
  if (auto* m = Current()) m->Add(*this);
}

void AudioListener::OnDisable() {
  if (auto* m = Current()) m->Remove(*this);
}

TWK_COMPONENT(AudioSource) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("mute", &AudioSource::mute);
  t.field("spatialBlend", &AudioSource::spatialBlend);
  t.field("minDistance", &AudioSource::minDistance);
  t.field("maxDistance", &AudioSource::maxDistance);
  t.field("outputGroup", &AudioSource::outputGroup);
  t.method("Play", &AudioSource::Play);
  t.method("Stop", &AudioSource::Stop);
  t.method("Pause", &AudioSource::Pause);
  t.method("UnPause", &AudioSource::UnPause);
}

TWK_COMPONENT(AudioListener) { t.single(); }

}  // namespace eng
