// The WAV reader.
#include "engine/audio/clip.h"
#include "fuzz_support.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  twk::fuzz::Setup();
  std::string error;
  if (auto clip = eng::ParseWav({data, size}, error)) {
    for (float s : clip->samples)
      if (!(s >= -1.0f && s <= 1.0f)) std::abort();  // every sample is finite and in range
    (void)clip->length();
  }
  return 0;
}
