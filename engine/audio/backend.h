#pragma once
// What the audio module hands to an output each frame, and the outputs themselves.
#include "engine/audio/clip.h"
#include "engine/math/math.h"

#include <cstdint>
#include <memory>

namespace eng {

// One sounding voice (a source's clip or one of its one-shots) as the listener should hear it.
struct VoiceOut {
  AudioClipPtr clip;
  bool paused = false;     // hold the playhead
  double time = 0;         // seconds into the clip
  bool loop = false;
  float gain = 1;          // everything applied: volume, mixer, master, distance, mute
  float pitch = 1;
  Vec3 position{0.0f};     // relative to the listener, on the engine's axes (+z ahead, +x right)
  float spatial = 0;       // 0: centred; 1: panned by position
  float cutoff = 22000;    // low-pass, Hz
  std::uint32_t serial = 0;  // a new value means: (re)start at `time`
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Called every frame for each voice that sounds (or is paused).
  virtual void Submit(std::uint64_t key, const VoiceOut& v) = 0;
  // The voice ended or stopped; its resources may go.
  virtual void Release(std::uint64_t key) = 0;
};

// Outputs nothing: the module's own state is what "plays".
class NullAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  void Submit(std::uint64_t, const VoiceOut&) override {}
  void Release(std::uint64_t) override {}
};

// Null when no device opens (the reason is logged).
std::unique_ptr<AudioBackend> MakeOpenALBackend();

}  // namespace eng
