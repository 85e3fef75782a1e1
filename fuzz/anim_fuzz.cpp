// Animation descriptions: a clip, and a controller whose states hold clips of their own.
#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  twk::fuzz::Setup();
  const auto j = nlohmann::json::parse(twk::fuzz::Text(data, size), nullptr, false, true);
  if (j.is_discarded()) return 0;
  try {
    (void)eng::ParseClip(j, "fuzz");
  } catch (const std::runtime_error&) {
  }
  try {
    eng::AnimLibrary lib;
    (void)eng::ParseController(j, "fuzz", lib);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
