// Output through OpenAL Soft. The module's state is the truth; this mirrors it: voices start,
// seek, pause and stop as the state says, with the module's own gain (distance fall-off
// included, so OpenAL's is off) and the position only for panning.
#include "engine/audio/backend.h"
#include "engine/core/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace eng {

namespace {

// Keeps one OpenAL source per voice key and one buffer per clip. Submit brings a source in line
// with the voice's current state, and Release drops it; buffers stay until the backend goes.
class OpenALBackend : public AudioBackend {
 public:
  // The context must already be current, since alGetProcAddress is used here. The filter functions
  // are looked up at run time, and unless all four are found efx_ is false and cutoffs have no
  // effect.
  OpenALBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    if (alcIsExtensionPresent(device_, "ALC_EXT_EFX")) {
      genFilters_ = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
      deleteFilters_ = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
      filteri_ = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
      filterf_ = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    }
    efx_ = genFilters_ && deleteFilters_ && filteri_ && filterf_;
  }

  // Sources go first, because OpenAL will not delete a buffer that a source still uses. The
  // context is released before it is destroyed, and the device closes last.
  ~OpenALBackend() override {
    for (auto& [k, s] : sources_) Free(s);
    sources_.clear();
    for (auto& [c, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* name() const override { return "openal"; }

  void Submit(std::uint64_t key, const VoiceOut& v) override {
    auto it = sources_.find(key);
    if (it == sources_.end()) {
      Source s;
      alGetError();
      alGenSources(1, &s.id);
      // Nothing is stored for the key, so the next Submit for it tries again.
      if (alGetError() != AL_NO_ERROR) return;  // out of voices: this one stays silent
      alSourcei(s.id, AL_SOURCE_RELATIVE, AL_TRUE);
      alSourcef(s.id, AL_ROLLOFF_FACTOR, 0.0f);
      if (efx_) {
        genFilters_(1, &s.filter);
        filteri_(s.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
      }
      it = sources_.emplace(key, s).first;
    }
    Source& s = it->second;
    // A playing source cannot change its buffer, so it stops first; clearing started makes the
    // code below start it again.
    if (s.clip != v.clip.get()) {
      alSourceStop(s.id);
      const ALuint buffer = Buffer(v.clip);
      alSourcei(s.id, AL_BUFFER, ALint(buffer));
      s.clip = v.clip.get();
      s.started = false;
    }
    alSourcef(s.id, AL_GAIN, std::max(0.0f, v.gain));
    // OpenAL needs a pitch above zero; a voice at zero or below is held paused further down.
    alSourcef(s.id, AL_PITCH, std::clamp(v.pitch, 0.01f, 8.0f));
    alSourcei(s.id, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    // Engine axes (+z ahead) to OpenAL's (-z ahead); the blend pulls the position to the front.
    const Vec3 front(0, 0, -1);
    const float len = glm::length(v.position);
    const Vec3 dir = len > 1e-4f ? Vec3(v.position.x, v.position.y, -v.position.z) / len : front;
    // Just the direction counts, as the length is divided out. A sound straight to the right at a
    // blend of 0.5 lands at (0.5, 0, -0.5); at 0 it sits on the listener and is not panned.
    const Vec3 p = v.spatial <= 0 ? Vec3(0.0f) : front + (dir - front) * v.spatial;
    alSource3f(s.id, AL_POSITION, p.x, p.y, p.z);
    if (efx_) {
      // OpenAL's low-pass is a high-frequency gain (at 5 kHz); a cutoff below that lowers it.
      const float gainHF = std::clamp(v.cutoff / 5000.0f, 0.02f, 1.0f);
      filterf_(s.filter, AL_LOWPASS_GAIN, 1.0f);
      filterf_(s.filter, AL_LOWPASS_GAINHF, gainHF);
      // A source copies the filter's settings when it is attached, so it is attached again after
      // each change.
      alSourcei(s.id, AL_DIRECT_FILTER, ALint(s.filter));
    }
    const bool hold = v.paused || v.pitch <= 0;
    if (!s.started || s.serial != v.serial) {
      alSourceStop(s.id);
      alSourcef(s.id, AL_SEC_OFFSET, float(v.time));
      s.serial = v.serial;
      s.started = true;
      if (hold) {
        // Pausing has no effect on a source that is not playing, so it plays first; the resume
        // below looks for AL_PAUSED.
        alSourcePlay(s.id);
        alSourcePause(s.id);
      } else {
        alSourcePlay(s.id);
      }
      return;
    }
    ALint state = 0;
    alGetSourcei(s.id, AL_SOURCE_STATE, &state);
    // A source that reached its end is stopped, matches neither test and stays silent until a new
    // serial or clip.
    if (hold && state == AL_PLAYING) alSourcePause(s.id);
    else if (!hold && state == AL_PAUSED) alSourcePlay(s.id);
  }

  void Release(std::uint64_t key) override {
    auto it = sources_.find(key);
    if (it == sources_.end()) return;
    Free(it->second);
    sources_.erase(it);
  }

 private:
  struct Source {
    ALuint id = 0;
    ALuint filter = 0;
    const AudioClip* clip = nullptr;
    std::uint32_t serial = 0;
    bool started = false;
  };
  struct Buf {
    AudioClipPtr clip;  // kept so that the address stays this clip's
    ALuint id = 0;
  };

  void Free(Source& s) {
    alSourceStop(s.id);
    alSourcei(s.id, AL_BUFFER, 0);
    alDeleteSources(1, &s.id);
    if (s.filter && efx_) deleteFilters_(1, &s.filter);
  }

  ALuint Buffer(const AudioClipPtr& clip) {
    if (!clip) return 0;
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.id;
    std::vector<std::int16_t> pcm(clip->samples.size());
    // The clamp keeps samples inside 16 bits: 0.5 becomes 16384 and anything above 1 becomes
    // 32767.
    for (std::size_t i = 0; i < pcm.size(); ++i)
      pcm[i] = std::int16_t(std::lround(std::clamp(clip->samples[i], -1.0f, 1.0f) * 32767.0f));
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    alBufferData(id, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 ALsizei(pcm.size() * sizeof(std::int16_t)), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      log::Error("audio: OpenAL refused the samples of {}", clip->name);
      alDeleteBuffers(1, &id);
      id = 0;
    }
    // A refused clip is stored too, with id 0, so it stays silent and is logged once.
    buffers_.emplace(clip.get(), Buf{clip, id});
    return id;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  bool efx_ = false;
  LPALGENFILTERS genFilters_ = nullptr;
  LPALDELETEFILTERS deleteFilters_ = nullptr;
  LPALFILTERI filteri_ = nullptr;
  LPALFILTERF filterf_ = nullptr;
  std::unordered_map<std::uint64_t, Source> sources_;
  std::unordered_map<const AudioClip*, Buf> buffers_;
};

}  // namespace

// Returns null without a device or context, after freeing what it had opened. On success the
// backend owns both, and the context is already current for its constructor.
std::unique_ptr<AudioBackend> MakeOpenALBackend() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    log::Info("audio: no sound device; playing silently");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    log::Warn("audio: cannot make an OpenAL context; playing silently");
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  const char* dev = alcGetString(device, ALC_DEVICE_SPECIFIER);
  log::Info("audio: OpenAL on {}", dev ? dev : "the default device");
  return std::make_unique<OpenALBackend>(device, context);
}

}  // namespace eng
