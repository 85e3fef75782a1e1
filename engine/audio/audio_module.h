#pragma once
// The audio module. FrameStart: the audio clock, mixer transitions and every source's playhead
// advance by the frame's real (unscaled) time; scheduled plays whose time came start. Render
// (after LateUpdate): the listener is found and every sounding voice is handed to the backend
// with its final gain, pitch, position and low-pass.
#include "engine/audio/audio.h"
#include "engine/audio/backend.h"
#include "engine/core/handle.h"
#include "engine/core/module.h"

#include <memory>
#include <set>
#include <vector>

namespace eng {

class AudioModule : public Module {
 public:
  enum class Output { Auto, Null, OpenAL };
  // Auto: the null output when headless, otherwise OpenAL when a device opens.
  explicit AudioModule(Runtime& rt, Output output = Output::Auto);
  ~AudioModule() override;

  int order() const override { return 100; }
  const char* name() const override { return "audio"; }
  void FrameStart() override;
  void Render() override;

  double dspTime() const { return dsp_; }
  float masterVolume() const { return master_; }
  void setMasterVolume(float v);
  AudioMixer& mixer() { return mixer_; }
  const AudioBackend& backend() const { return *backend_; }

  // The listener's pose in the world.
  void ListenerPose(Vec3& position, Quat& rotation) const;

  void Add(AudioSource& s);
  void Remove(AudioSource& s);
  void Add(AudioListener& l);
  void Remove(AudioListener& l);
  std::uint64_t NewVoiceKey() { return ++keys_; }

 private:
  std::unique_ptr<AudioBackend> backend_;
  AudioMixer mixer_;
  double dsp_ = 0;
  float master_ = 1;
  std::uint64_t keys_ = 0;
  std::vector<Handle<AudioSource>> sources_;
  std::vector<Handle<AudioListener>> listeners_;
  std::set<std::uint64_t> submitted_;
};

}  // namespace eng
