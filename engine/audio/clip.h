#pragma once
// Audio clips: PCM samples from WAV files or generated from synth descriptions.
//
// A clip name is a path below assets/sounds/ without extension: "player/jump" is
// sounds/player/jump.wav or, when there is none, sounds/player/jump.json (a synth description,
// see docs/audio.md). In scene data a clip field is that name as a string, or null.
#include "engine/core/reflect.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioClip {
 public:
  std::string name;
  int sampleRate = 0;
  int channels = 0;            // 1 or 2
  std::vector<float> samples;  // interleaved, -1..1

  int frames() const { return channels > 0 ? int(samples.size() / std::size_t(channels)) : 0; }
  float length() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.0f; }

  // Loaded once per file; null (with one log line) when it cannot be read.
  static std::shared_ptr<const AudioClip> Load(std::string_view name);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// RIFF/WAVE with PCM 8, 16, 24 or 32 bits or 32/64-bit float, mono or stereo. Nothing (and the
// reason in error) for anything else or a damaged file.
std::optional<AudioClip> ParseWav(std::span<const std::uint8_t> bytes, std::string& error);

// Renders a synth description (tones, sweeps, noise, envelopes). Throws std::runtime_error.
AudioClip Synthesize(const nlohmann::json& description, const std::string& name);

// Scene fields of clip type: the clip name, or null.
template <>
struct Codec<AudioClipPtr> {
  static json Save(const AudioClipPtr& c, SaveContext&) { return c ? json(c->name) : json(nullptr); }
  static void Load(AudioClipPtr& c, const json& j, LoadContext& ctx) {
    c.reset();
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail("expected a sound name or null");
    c = AudioClip::Load(j.get<std::string>());  // a missing sound logs and plays nothing
  }
};

}  // namespace eng
