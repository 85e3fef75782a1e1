// The strict JSON loader: a scene file built into objects with the game's component types and
// the shipped templates (nothing is placed in the world, so no Awake runs).
#include "engine/core/runtime.h"
#include "fuzz_support.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  twk::fuzz::Setup();
  static eng::Runtime* rt = [] {
    eng::RuntimeOptions o;
    o.makeModules = false;
    return new eng::Runtime(o);  // lives for the whole run
  }();
  const eng::json j = eng::json::parse(twk::fuzz::Text(data, size), nullptr, false, true);
  if (j.is_discarded() || !j.is_object() || !j.contains("objects")) return 0;
  try {
    auto built = rt->BuildFromData(j["objects"], "scenes/fuzz.json");
    (void)built;
  } catch (const eng::LoadError&) {
  }
  return 0;
}
