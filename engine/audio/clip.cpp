/*
 * Turns sound files into sample buffers. ParseWav decodes WAV bytes and Synthesize renders a JSON
 * description of wave layers; both yield floats from -1 to 1. AudioClip::Load picks the file for a
 * name, preferring the WAV over the JSON, and keeps each result in a cache guarded by a mutex.
 * ParseWav reports bad input through its error string and Synthesize by throwing; Load logs either
 * and returns null.
 */
#include "engine/audio/clip.h"

#include "engine/core/log.h"
#include "engine/math/json_checks.h"
#include "engine/math/random.h"
#include "engine/platform/resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <numbers>
#include <stdexcept>

namespace eng {

using nlohmann::json;

// ---- WAV ----------------------------------------------------------------------------------------

namespace {
// Builds the value byte by byte, so neither the machine's byte order nor alignment matters. The
// top byte is made unsigned first, since shifting 128 or more by 24 would not fit an int.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
}  // namespace

std::optional<AudioClip> ParseWav(std::span<const std::uint8_t> b, std::string& error) {
  auto fail = [&](std::string why) -> std::optional<AudioClip> {
    error = std::move(why);
    return std::nullopt;
  };
  // The size stored at byte 4 is ignored; the walk below relies on the real buffer size. Chunks
  // start at byte 12.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");
  const std::uint8_t* fmtChunk = nullptr;
  std::size_t fmtSize = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t pos = 12;
  // The condition guarantees a whole 8-byte chunk header, so `avail` cannot wrap below zero.
  while (pos + 8 <= b.size()) {
    const std::uint8_t* id = b.data() + pos;
    std::size_t size = U32(id + 4);
    const std::size_t body = pos + 8;
    const std::size_t avail = b.size() - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size > avail) return fail("the format chunk is cut short");
      fmtChunk = b.data() + body;
      fmtSize = size;
    } else if (std::memcmp(id, "data", 4) == 0) {
      // Streamed or cut-off files may claim more data than they hold: keep what is there.
      data = b.data() + body;
      dataSize = std::min(size, avail);
      if (size > avail) break;
    }
    if (size > avail) break;
    // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14. A missing last pad
    // byte only takes pos past the end, which stops the loop.
    pos = body + size + (size & 1);
  }
  // The fields read below reach up to byte 16 of the chunk.
  if (!fmtChunk || fmtSize < 16) return fail("no format chunk");
  if (!data) return fail("no data chunk");
  std::uint16_t format = U16(fmtChunk);
  const int channels = U16(fmtChunk + 2);
  const std::uint32_t rate = U32(fmtChunk + 4);
  const int blockAlign = U16(fmtChunk + 12);
  const int bits = U16(fmtChunk + 14);
  if (format == 0xFFFE) {
    if (fmtSize < 40) return fail("the extensible format chunk is too short");
    format = U16(fmtChunk + 24);  // the sub-format GUID starts with the format code
  }
  if (format != 1 && format != 3) return fail(fmt::format("unsupported encoding {} (PCM or float only)", format));
  if (channels < 1 || channels > 2) return fail(fmt::format("{} channels (mono or stereo only)", channels));
  if (rate < 1000 || rate > 384000) return fail(fmt::format("sample rate {} out of range", rate));
  const bool pcmBits = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool floatBits = format == 3 && (bits == 32 || bits == 64);
  if (!pcmBits && !floatBits) return fail(fmt::format("{} bits per sample unsupported", bits));
  const int bytes = bits / 8;
  // 16-bit stereo must give 2 * 2 = 4. The check also ensures that the division below is never by
  // zero and that samples are spaced as the loop expects.
  if (blockAlign != bytes * channels) return fail("block size does not match the channels and bits");

  AudioClip clip;
  clip.channels = channels;
  clip.sampleRate = int(rate);
  // Counts whole frames only: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames, so 4 samples, and
  // the last 2 bytes are dropped.
  const std::size_t count = dataSize / std::size_t(blockAlign) * std::size_t(channels);
  clip.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = data + i * std::size_t(bytes);
    float v = 0;
    if (format == 3) {
      if (bits == 32) {
        float f;
        std::memcpy(&f, p, 4);
        v = f;
      } else {
        double d;
        std::memcpy(&d, p, 8);
        v = float(d);
      }
      // Clamping would let a NaN through, so it becomes silence here.
      if (!std::isfinite(v)) v = 0;
    } else if (bits == 8) {
      // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 about 0.99. The wider
      // formats are signed.
      v = (float(p[0]) - 128.0f) / 128.0f;
    } else if (bits == 16) {
      v = float(std::int16_t(U16(p))) / 32768.0f;
    } else if (bits == 24) {
      std::int32_t s = std::int32_t(p[0] | (p[1] << 8) | (p[2] << 16));
      // Extends the sign of a 24-bit value: 0xFFFFFF is 16777215, and less 0x1000000 it is -1.
      if (s & 0x800000) s -= 0x1000000;
      v = float(s) / 8388608.0f;
    } else {
      v = float(double(std::int32_t(U32(p))) / 2147483648.0);
    }
    clip.samples[i] = std::clamp(v, -1.0f, 1.0f);
  }
  return clip;
}

// ---- synth --------------------------------------------------------------------------------------

namespace {

using json_check::Fail;
using json_check::OnlyKeys;

// Reads an optional number, both limits included. A missing key returns the default without a
// range check, so defaults must be valid themselves. The negated comparison also refuses NaN.
float Num(const json& j, const char* key, float def, float lo, float hi, std::string_view where) {
  if (!j.contains(key)) return def;
  if (!j[key].is_number()) Fail(fmt::format("{}: \"{}\" must be a number", where, key));
  const float v = j[key].get<float>();
  if (!(v >= lo && v <= hi)) Fail(fmt::format("{}: \"{}\" must lie between {} and {}", where, key, lo, hi));
  return v;
}

constexpr float kMaxLength = 30.0f;
// What one description may ask to render: every layer costs its length in samples, so thousands
// of them stall a load for tens of seconds.
constexpr std::size_t kMaxLayers = 64;
constexpr float kMaxLayerSeconds = 120.0f;  // summed over the layers

}  // namespace

AudioClip Synthesize(const json& d, const std::string& name) {
  if (!d.is_object()) Fail("a synth description must be a JSON object");
  OnlyKeys(d, {"sampleRate", "volume", "seed", "layers"}, "a synth description");
  const int rate = int(Num(d, "sampleRate", 22050, 8000, 48000, "sound"));
  const float master = Num(d, "volume", 1, 0, 4, "sound");
  std::uint32_t seed = 1;
  if (d.contains("seed")) {
    // The range is checked before the cast, so a large or negative seed is refused and not
    // wrapped.
    if (!d["seed"].is_number_integer() || d["seed"].get<long long>() < 0 || d["seed"].get<long long>() > 0xffffffffLL)
      Fail("sound: \"seed\" must be a whole number from 0");
    seed = std::uint32_t(d["seed"].get<long long>());
  }
  if (!d.contains("layers") || !d["layers"].is_array() || d["layers"].empty())
    Fail("a synth description needs a non-empty \"layers\" array");
  if (d["layers"].size() > kMaxLayers)
    Fail(fmt::format("a synth description may have at most {} layers, not {}", kMaxLayers, d["layers"].size()));

  // One checked layer, with times in seconds. The pitch moves from f0 to f1 over the layer's
  // length.
  struct Layer {
    enum Wave { Sine, Square, Triangle, Saw, Noise } wave = Sine;
    float start = 0, length = 0, f0 = 440, f1 = 440, volume = 1, duty = 0.5f;
    bool expSweep = false;
    bool white = false;  // noise with a new value every sample
    float attack = 0, decay = 0, sustain = 1, release = 0;
  };
  std::vector<Layer> layers;
  float total = 0, layerSeconds = 0;
  // Frequencies above half the sample rate cannot be represented and would fold back as other
  // tones. At the default 22050 the limit is 11025.
  const float nyquist = float(rate) / 2;
  for (std::size_t i = 0; i < d["layers"].size(); ++i) {
    const json& l = d["layers"][i];
    const std::string where = fmt::format("layer {}", i);
    if (!l.is_object()) Fail(where + " must be an object");
    OnlyKeys(l, {"wave", "start", "length", "frequency", "to", "sweep", "volume", "duty", "envelope"}, where);
    Layer y;
    const std::string wave = l.contains("wave") && l["wave"].is_string() ? l["wave"].get<std::string>() : "sine";
    if (wave == "sine") y.wave = Layer::Sine;
    else if (wave == "square") y.wave = Layer::Square;
    else if (wave == "triangle") y.wave = Layer::Triangle;
    else if (wave == "saw") y.wave = Layer::Saw;
    else if (wave == "noise") y.wave = Layer::Noise;
    else Fail(where + ": wave must be sine, square, triangle, saw or noise");
    y.start = Num(l, "start", 0, 0, kMaxLength, where);
    if (!l.contains("length")) Fail(where + ": needs a \"length\" in seconds");
    // The lower limit keeps the later division by the length away from zero.
    y.length = Num(l, "length", 0, 0.001f, kMaxLength, where);
    // Noise without a frequency is white; with one it holds each value for a period (a rumble).
    y.white = y.wave == Layer::Noise && !l.contains("frequency");
    y.f0 = Num(l, "frequency", 440, 1, nyquist, where);
    // Without "to" the end equals the start, so the pitch holds.
    y.f1 = Num(l, "to", y.f0, 1, nyquist, where);
    if (l.contains("sweep")) {
      if (!l["sweep"].is_string()) Fail(where + ": sweep must be linear or exponential");
      const std::string s = l["sweep"].get<std::string>();
      if (s == "exponential") y.expSweep = true;
      else if (s != "linear") Fail(where + ": sweep must be linear or exponential");
    }
    y.volume = Num(l, "volume", 1, 0, 4, where);
    y.duty = Num(l, "duty", 0.5f, 0.01f, 0.99f, where);
    if (l.contains("envelope")) {
      const json& e = l["envelope"];
      if (!e.is_object()) Fail(where + ": envelope must be an object");
      OnlyKeys(e, {"attack", "decay", "sustain", "release"}, where + " envelope");
      y.attack = Num(e, "attack", 0, 0, kMaxLength, where);
      y.decay = Num(e, "decay", 0, 0, kMaxLength, where);
      y.sustain = Num(e, "sustain", 1, 0, 1, where);
      y.release = Num(e, "release", 0, 0, kMaxLength, where);
    }
    // total is where the last layer ends, while layerSeconds adds up the work. Five 30 s layers
    // that all start at 0 have a total of 30 but cost 150, and are refused.
    total = std::max(total, y.start + y.length);
    layerSeconds += y.length;
    layers.push_back(y);
  }
  if (layerSeconds > kMaxLayerSeconds)
    Fail(fmt::format("the layers of a synth sound may last at most {} s together", kMaxLayerSeconds));
  if (total > kMaxLength) Fail(fmt::format("a synth sound may last at most {} s", kMaxLength));

  AudioClip clip;
  clip.name = name;
  clip.sampleRate = rate;
  clip.channels = 1;
  // All layers have been checked by now, so no samples are allocated for a bad description. The
  // buffer starts at zero because the layers add into it.
  clip.samples.assign(std::size_t(std::ceil(total * float(rate))), 0.0f);
  // One generator serves the layers in order, so adding or moving a noise layer changes the noise
  // of those after it.
  Rng rng(seed);
  for (const Layer& y : layers) {
    const std::size_t first = std::size_t(y.start * float(rate));
    const std::size_t n = std::size_t(y.length * float(rate));
    double phase = 0;
    float held = 0;
    // The second condition guards the buffer's end, since start, length and total are rounded to
    // samples separately.
    for (std::size_t k = 0; k < n && first + k < clip.samples.size(); ++k) {
      const float t = float(k) / float(rate);
      const float u = t / y.length;
      // An exponential sweep moves by equal ratios: from 200 to 800 it is at 400 halfway, where a
      // linear one is at 500.
      const float f = y.expSweep ? y.f0 * std::pow(y.f1 / y.f0, u) : y.f0 + (y.f1 - y.f0) * u;
      const double prev = phase;
      // Adds up the phase step by step, so the wave stays continuous while the frequency changes.
      // It is kept in cycles from 0 to 1. As a step is at most half a cycle, a phase below the
      // previous one marks a new period, which the noise case relies on.
      phase += double(f) / rate;
      phase -= std::floor(phase);
      const float p = float(phase);
      float s = 0;
      switch (y.wave) {
        case Layer::Sine: s = std::sin(2 * std::numbers::pi_v<float> * p); break;
        case Layer::Square: s = p < y.duty ? 1.0f : -1.0f; break;
        // Rises from -1 at phase 0 to 1 at 0.5, then falls back.
        case Layer::Triangle: s = p < 0.5f ? 4 * p - 1 : 3 - 4 * p; break;
        case Layer::Saw: s = 2 * p - 1; break;
        case Layer::Noise:
          if (y.white || k == 0 || phase < prev) held = rng.Range(-1.0f, 1.0f);  // a new value each period
          s = held;
          break;
      }
      // Attack, decay to the sustain level, and a release over the layer's last seconds.
      float env = y.sustain;
      // With attack 0.1, decay 0.2 and sustain 0.5, the level is 0.5 at 0.05 s, 1 at 0.1 s, 0.75
      // at 0.2 s and 0.5 from 0.3 s on.
      if (y.attack > 0 && t < y.attack) env = t / y.attack;
      else if (y.decay > 0 && t < y.attack + y.decay) env = 1 + (y.sustain - 1) * ((t - y.attack) / y.decay);
      const float left = y.length - t;
      // Multiplies the level reached so far, so a release that overlaps the attack or decay causes
      // no jump.
      if (y.release > 0 && left < y.release) env *= std::max(0.0f, left / y.release);
      clip.samples[first + k] += s * env * y.volume;
    }
  }
  // Clamps only after the layers are summed and scaled, so loud layers may pass 1 in between and a
  // low volume can bring them back into range.
  for (float& s : clip.samples) s = std::clamp(s * master, -1.0f, 1.0f);
  return clip;
}

// ---- loading ------------------------------------------------------------------------------------

AudioClipPtr AudioClip::Load(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, AudioClipPtr, std::less<>> cache;  // by full path: one per file
  // Held through decoding, so two threads asking for the same sound do not decode it twice; loads
  // of other sounds wait as well.
  std::lock_guard lock(mutex);
  const std::string base = "sounds/" + std::string(name);
  std::string file = base + ".wav";
  if (!Assets::Exists(file)) file = base + ".json";
  const auto full = Assets::Resolve(file);
  // When neither file exists nothing is cached or logged, so a file added later can still be
  // found.
  if (!full) return nullptr;
  if (auto it = cache.find(*full); it != cache.end()) return it->second;
  AudioClipPtr out;
  auto bytes = Assets::ReadText(file);
  if (!bytes) {
    log::Error("sound \"{}\": no {}.wav or {}.json", name, base, base);
  } else if (file.ends_with(".wav")) {
    std::string error;
    auto clip = ParseWav({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, error);
    if (!clip) {
      log::Error("{}: {}", file, error);
    } else {
      clip->name = std::string(name);
      out = std::make_shared<const AudioClip>(std::move(*clip));
    }
  } else {
    json j = json::parse(*bytes, nullptr, false, true);
    if (j.is_discarded()) {
      log::Error("{}: not valid JSON", file);
    } else {
      try {
        out = std::make_shared<const AudioClip>(Synthesize(j, std::string(name)));
      } catch (const std::exception& e) {
        log::Error("{}: {}", file, e.what());
      }
    }
  }
  // Failures are stored as null too, so a broken file is read and logged once, not at every
  // request.
  cache.emplace(*full, out);
  return out;
}

}  // namespace eng
