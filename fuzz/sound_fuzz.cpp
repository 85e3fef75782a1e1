// Sound descriptions (the synth) and the mixer description.
#include "engine/audio/clip.h"
#include "engine/audio/mixer.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  twk::fuzz::Setup();
  const auto j = nlohmann::json::parse(twk::fuzz::Text(data, size), nullptr, false, true);
  if (j.is_discarded()) return 0;
  try {
    const eng::AudioClip clip = eng::Synthesize(j, "fuzz");
    // The range test is negated so that NaN, which fails both comparisons, aborts as well.
    for (float s : clip.samples)
      if (!(s >= -1.0f && s <= 1.0f)) std::abort();
  } catch (const std::runtime_error&) {
  }
  // A separate try lets a description that the synth rejects by throwing still reach the mixer.
  try {
    eng::AudioMixer mixer;
    mixer.Load(j);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
